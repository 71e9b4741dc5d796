/*
 * Loads a fixed table of files into a map keyed by request path while the object is built, so
 * later lookups touch only memory. A file that cannot be opened throws out of the constructor, so
 * a finished object has an entry for each row of the table.
 */
#include "web/static_assets.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zenola::web {
namespace {

struct Served {
    const char* path;
    const char* file;
    const char* content_type;
};

constexpr Served served[] = {
    {"/", "index.html", "text/html; charset=utf-8"},
    {"/page.js", "page.js", "text/javascript; charset=utf-8"},
    {"/page.css", "page.css", "text/css; charset=utf-8"},
    {"/report-list.mjs", "report-list.mjs", "text/javascript; charset=utf-8"},
    {"/screen-fit.mjs", "screen-fit.mjs", "text/javascript; charset=utf-8"},
    {"/screen-keys.mjs", "screen-keys.mjs", "text/javascript; charset=utf-8"},
    {"/xterm.mjs", "xterm.mjs", "text/javascript; charset=utf-8"},
    {"/xterm.css", "xterm.css", "text/css; charset=utf-8"},
    {"/addon-webgl.mjs", "addon-webgl.mjs", "text/javascript; charset=utf-8"},
    {"/favicon.svg", "favicon.svg", "image/svg+xml"},
};

}  // namespace

StaticAssets::StaticAssets(const std::string& folder) {
    for (const auto& item : served) {
        const std::string path = folder + "/" + item.file;
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("the page's file " + path + " is missing");
        std::ostringstream body;
        // An empty file sets failbit on body, yet str() still gives "", so it is kept as an empty
        // asset.
        body << in.rdbuf();
        assets_[item.path] = Asset{item.content_type, body.str()};
    }
}

const Asset* StaticAssets::find(std::string_view path) const {
    // The match is exact: "/page.js?x" finds nothing.
    const auto found = assets_.find(path);
    return found == assets_.end() ? nullptr : &found->second;
}

}  // namespace zenola::web
