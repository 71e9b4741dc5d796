// The magnetic declination at a site on a day, from the World Magnetic Model 2025 as
// GeographicLib's MagneticModel reads it (the pair of files the build makes from WMM.COF).
#pragma once

#include <GeographicLib/MagneticModel.hpp>

#include <stdexcept>
#include <string>

#include "field/wgs84_look_angles.h"

namespace zenola::field {

// The model's files are missing or unreadable: the installation is broken.
struct ModelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class MagneticDeclination {
public:
    // Reads FOLDER/wmm2025.wmm and FOLDER/wmm2025.wmm.cof, only there.
    explicit MagneticDeclination(const std::string& folder);

    // Degrees east of true north (west negative), at the site's geodetic position and height.
    double east_declination(double fractional_year, const Site& site) const;

    double first_year() const { return model_.MinTime(); }
    double last_year() const { return model_.MaxTime(); }
    double lowest_height() const { return model_.MinHeight(); }
    double highest_height() const { return model_.MaxHeight(); }

private:
    static GeographicLib::MagneticModel load(const std::string& folder);
    GeographicLib::MagneticModel model_;
};

// The folder of the model's files: share/zenola/magnetic of the installation this program
// belongs to, or of the build tree it was built in; empty when neither holds them.
std::string model_folder();

// The short name the outputs give the model as a declination's source.
inline constexpr const char* model_name = "WMM2025";

}  // namespace zenola::field
