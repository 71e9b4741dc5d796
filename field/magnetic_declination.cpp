/*
 * Gives the angle between true and magnetic north at a site, from the World Magnetic Model's files
 * as read by GeographicLib. model_folder finds those files from the running program's own place,
 * and the constructor loads them through load, which reports a failure as ModelError.
 */
#include "field/magnetic_declination.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace zenola::field {
namespace {

constexpr const char* file_name = "wmm2025";

}  // namespace

GeographicLib::MagneticModel MagneticDeclination::load(const std::string& folder) {
    // An explicit folder: the model is never looked for where the environment points
    // (GEOGRAPHICLIB_MAGNETIC_PATH, GEOGRAPHICLIB_DATA).
    if (folder.empty()) throw ModelError("the World Magnetic Model's files are not installed");
    try {
        return GeographicLib::MagneticModel(file_name, folder);
    } catch (const std::exception& error) {
        throw ModelError("the World Magnetic Model cannot be read: " + std::string(error.what()));
    }
}

MagneticDeclination::MagneticDeclination(const std::string& folder) : model_(load(folder)) {}

double MagneticDeclination::east_declination(double fractional_year, const Site& site) const {
    double east = 0, north = 0, up = 0;
    model_(fractional_year, site.latitude, site.longitude, site.height, east, north, up);
    double horizontal = 0, total = 0, declination = 0, inclination = 0;
    // The model yields field components, not angles. Declination is the direction of the
    // horizontal part in degrees, positive east of north: equal east and north components give 45.
    GeographicLib::MagneticModel::FieldComponents(east, north, up, horizontal, total, declination, inclination);
    return declination;
}

std::string model_folder() {
    std::error_code error;
    // The link leads to the program itself, so the working directory does not matter. A failure
    // gives an empty folder, which load refuses as not installed.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    // The installed layout first (libexec/zenola beside share/zenola), then the build
    // tree's (the programs folder beside share/zenola).
    const std::array<const char*, 2> relative{ZENOLA_MODEL_FROM_PROGRAM, ZENOLA_BUILD_MODEL_FROM_PROGRAM};
    for (const char* path : relative) {
        const auto folder = program.parent_path() / path;
        // With `error` passed, a folder that cannot be examined counts as having no model and the
        // next one is tried, where the other overload would throw.
        if (std::filesystem::is_regular_file(folder / (std::string(file_name) + ".wmm"), error)) {
            return folder.lexically_normal().string();
        }
    }
    return {};
}

}  // namespace zenola::field
