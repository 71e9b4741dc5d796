// Build-time tool: turns the World Magnetic Model's WMM.COF into GeographicLib's pair of
// model files, DIR/NAME.wmm and DIR/NAME.wmm.cof.
// Usage: model_files WMM.COF DIR NAME ID
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "field/wmm_coefficients.h"

namespace {

// Reports whether every byte reached the file, and prints the path itself on failure, so main only
// has to choose the exit status.
bool write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closed before the test, because a full disk may show only when the buffered bytes are
    // written out.
    out.close();
    if (!out) std::cerr << "model_files: cannot write " << path << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: model_files WMM.COF DIR NAME ID\n";
        return 2;
    }
    const std::string source = argv[1], folder = argv[2], name = argv[3], id = argv[4];
    // Counted in bytes, and checked before anything is read or written; the same ID then goes into
    // both files of the pair.
    if (id.size() != 8) {
        std::cerr << "model_files: the ID must be 8 characters\n";
        return 2;
    }
    std::ifstream in(source, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        std::cerr << "model_files: cannot read " << source << "\n";
        return 1;
    }
    try {
        const auto model = zenola::field::read_coefficient_file(text.str());
        const std::string base = folder + "/" + name + ".wmm";
        // The header goes first, and when it fails the coefficients are not attempted. With DIR
        // out and NAME wmm2025 the files are out/wmm2025.wmm and out/wmm2025.wmm.cof.
        if (!write_file(base, zenola::field::model_header(model, name, id)) ||
            !write_file(base + ".cof", zenola::field::model_coefficients(model, id))) {
            return 1;
        }
    } catch (const zenola::field::CoefficientFileError& error) {
        std::cerr << source << ":" << error.what() << "\n";
        return 1;
    }
    return 0;
}
