// The World Magnetic Model's coefficient file (WMM.COF) and the pair of files GeographicLib's
// MagneticModel reads in its place: NAME.wmm, a text header, and NAME.wmm.cof, the same
// coefficients in binary. Free of I/O: text in, text and bytes out.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zenola::field {

// One set of spherical-harmonic coefficients of degree and order `degree`, in the order the
// binary file holds them: column (order m) major, C for m = 0..N, n = m..N (C00 is 0), then
// S for m = 1..N, n = m..N.
struct HarmonicSet {
    int degree = 0;
    std::vector<double> cosine;
    std::vector<double> sine;
};

struct MagneticCoefficients {
    double epoch = 0;              // the year the main field is given for, e.g. 2025.0
    std::string model_name;        // as the file's header names it, e.g. "WMM-2025"
    std::string release_date;      // ISO 8601, from the header's MM/DD/YYYY
    HarmonicSet main_field;        // nT
    HarmonicSet yearly_change;     // nT per year
};

// A coefficient file that is not what it must be; the message says which line and why.
struct CoefficientFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads WMM.COF: the header line "EPOCH NAME MM/DD/YYYY", one "n m g h gdot hdot" line for
// every degree n = 1..12 and order m = 0..n in that order, then the closing lines of 9s.
MagneticCoefficients read_coefficient_file(std::string_view text);

// The WMMF-2 header GeographicLib reads as NAME.wmm: the model's normalising radius, epoch,
// validity (5 years from the epoch, heights -1 to 850 km), and `id`, the 8 characters that
// open the binary file.
std::string model_header(const MagneticCoefficients& model, std::string_view name, std::string_view id);

// NAME.wmm.cof: `id`, then the main field's set and the yearly change's, each as its degree
// and order (4-byte little-endian integers) and its coefficients (little-endian doubles).
std::string model_coefficients(const MagneticCoefficients& model, std::string_view id);

}  // namespace zenola::field
