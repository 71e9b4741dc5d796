// The look-angle calculator's variables, part of the tool's one struct of variables.
// Every number is a single, every text a string; clear_variables resets them all when the
// calculator starts.
#pragma once

#include <string>

#include "console/numbers/numbers.h"

namespace zenola::satellite {

struct LookAngleVariables {
    // The printer question, the report's key pauses and the follow-up menu use the
    // tool's own keys and choices; the band question is this calculator's alone.
    std::string band_key;    // the key read at the band question; "" again right after
    Single band_choice = 0;  // 1 = C band, 2 = Ku band, 3 = both

    // The site as answered, the degrees and declination with the sign a hemisphere
    // letter gave them; shown in the report's site lines and printer head.
    std::string city_name;
    std::string state_name;
    Single latitude_degrees = 0;
    Single latitude_minutes = 0;
    Single latitude_seconds = 0;
    Single longitude_degrees = 0;
    Single longitude_minutes = 0;
    Single longitude_seconds = 0;
    Single magnetic_declination = 0;  // degrees, east positive

    // The site combined from the answers: degrees while combined, then radians.
    // Longitude in degrees west, the catalogue's sense.
    Single site_latitude = 0;
    Single site_longitude = 0;
    Single degrees_per_radian = 0;

    // One satellite's computation; each call overwrites the last.
    Single satellite_longitude = 0;  // degrees west, from the catalogue entry
    Single longitude_difference = 0;  // radians, positive when the satellite lies west
    Single azimuth_offset = 0;        // radians from due south, positive towards the west, (-pi, pi]
    Single azimuth_radians = 0;
    Single elevation_tangent = 0;
    Single true_azimuth = 0;  // degrees
    Single elevation_angle = 0;
    Single magnetic_azimuth = 0;
    std::string elevation_text;  // at most 7 characters each, as the report prints them
    std::string true_azimuth_text;
    std::string magnetic_azimuth_text;
};

}  // namespace zenola::satellite
