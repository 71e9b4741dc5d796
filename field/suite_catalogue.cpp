#include "field/suite_catalogue.h"

#include <string>
#include <string_view>

#include "satellite/catalogue.h"

namespace zenola::field {
namespace {

// The tool's names line up a family name in 9 characters; here one blank parts the words.
std::string single_blanks(std::string_view padded) {
    std::string name;
    for (char c : padded) {
        if (c == ' ' && (name.empty() || name.back() == ' ')) continue;
        name += c;
    }
    if (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

template <typename Table>
void append(std::vector<Satellite>& out, const Table& table) {
    // The tool's longitudes are degrees west.
    for (const auto& entry : table) {
        Satellite satellite;
        satellite.name = single_blanks(entry.satellite_name);
        satellite.longitude = -double(entry.satellite_longitude);
        out.push_back(std::move(satellite));
    }
}

}  // namespace

std::vector<Satellite> built_in_catalogue(Band band) {
    std::vector<Satellite> satellites;
    if (band != Band::ku) append(satellites, satellite::c_band_catalogue);
    if (band != Band::c) append(satellites, satellite::ku_band_catalogue);
    return satellites;
}

}  // namespace zenola::field
