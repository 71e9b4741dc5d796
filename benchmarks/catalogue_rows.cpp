// A catalogue file's rows through the field library against the same arithmetic in a plain
// loop. The library's way is the command's: the file checked whole, then read again row by
// row, each row's name and longitude read and checked, its look angles worked out and its
// numbers written as text. The plain loop has the longitudes as doubles already and does
// only the look angles and the same number texts. The difference is what reading the text
// costs; the goal is at most twice the plain loop.
//
// Usage: catalogue_row_benchmark [ROWS] (100000 by default); prints the figures.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "field/chosen_catalogue.h"
#include "field/number_text.h"
#include "field/wgs84_look_angles.h"

namespace {

using namespace zenola::field;
using Clock = std::chrono::steady_clock;

constexpr double goal_ratio = 2.0;
constexpr int runs = 7;

// The numbers a csv row of the command holds, appended to `out`; the text's size is kept so
// that nothing is optimised away.
void write_row(std::string& out, const Satellite& satellite, const LookAngles& angles) {
    out += satellite.name;
    for (const double value : {satellite.longitude, angles.elevation, angles.azimuth, angles.azimuth, angles.skew}) {
        out += ',';
        out += full_number(value);
    }
    out += '\n';
    if (out.size() > (1 << 16)) out.clear();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const long rows = argc > 1 ? std::atol(argv[1]) : 100000;
    if (rows <= 0) {
        std::fprintf(stderr, "usage: catalogue_row_benchmark [ROWS]\n");
        return 2;
    }
    char path[] = "/tmp/zenola-catalogue-rows-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0) {
        std::perror("catalogue_row_benchmark");
        return 1;
    }
    std::vector<Satellite> parsed;
    {
        std::string text = "name,longitude\n";
        for (long i = 0; i < rows; ++i) {
            const double longitude = -180 + double(i) * 360.0 / double(rows);
            char line[64];
            std::snprintf(line, sizeof line, "SATELLITE %ld,%.4f%s\n", i + 1, std::fabs(longitude), longitude < 0 ? "W" : "E");
            text += line;
            Satellite satellite;
            satellite.name = "SATELLITE " + std::to_string(i + 1);
            satellite.longitude = std::round(longitude * 1e4) / 1e4;
            parsed.push_back(satellite);
        }
        if (write(descriptor, text.data(), text.size()) != ssize_t(text.size())) {
            std::perror("catalogue_row_benchmark");
            return 1;
        }
        close(descriptor);
    }
    const LookAngleCalculator calculator({40.5, -90, 0}, EarthModel::wgs84);
    std::size_t kept = 0;

    std::vector<double> library, plain;
    for (int run = 0; run < runs; ++run) {
        std::string out;
        const auto start = Clock::now();
        CatalogueOptions options;
        options.file = path;
        const ChosenCatalogue catalogue(options);
        catalogue.for_each_seen(calculator, [&](const Satellite& s, const LookAngles& a) { write_row(out, s, a); });
        library.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        kept += out.size();

        out.clear();
        const auto plain_start = Clock::now();
        for (const auto& satellite : parsed) write_row(out, satellite, calculator.toward(satellite.longitude));
        plain.push_back(std::chrono::duration<double>(Clock::now() - plain_start).count());
        kept += out.size();
    }
    unlink(path);
    const double per_row = median(library) / double(rows) * 1e6, plain_per_row = median(plain) / double(rows) * 1e6;
    std::printf("%ld catalogue rows (median of %d): through the field library %.3f s, %.2f us a row; plain loop "
                "%.3f s, %.2f us a row; %.2fx (goal: at most %.1fx) [%zu bytes]\n",
                rows, runs, median(library), per_row, median(plain), plain_per_row, per_row / plain_per_row, goal_ratio,
                kept);
    return 0;
}
