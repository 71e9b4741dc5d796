// The page and its scripts, read once at start from the assets folder into memory: the
// server serves these names and no other file, so no request can reach the file system.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zenola::web {

struct Asset {
    std::string content_type;
    std::string body;
};

class StaticAssets {
public:
    // Throws std::runtime_error naming the first file that is missing.
    explicit StaticAssets(const std::string& folder);
    // The asset a path names ("/" is the page), or nullptr.
    const Asset* find(std::string_view path) const;

private:
    std::map<std::string, Asset, std::less<>> assets_;
};

}  // namespace zenola::web
