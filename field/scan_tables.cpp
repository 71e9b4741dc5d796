/*
 * Reads a folder of scan tables into one satellite per orbital position. Each file's name gives a
 * satellite name and a longitude, and its lines go through a ScanTableParser of their own, which
 * packs each section into one number. Tables are then gathered by rounded longitude, their numbers
 * sorted and made distinct, and their names merged into one. The parser carries state from line to
 * line, so finish() must follow the last line, or the last section is neither checked nor kept.
 */
#include "field/scan_tables.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "field/field_command.h"
#include "field/text_file_lines.h"
#include "field/untrusted_text.h"

namespace zenola::field {
namespace {

// Strips blanks and tabs only; a text of nothing else comes back empty.
std::string_view trimmed(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
    return text.substr(first, last - first);
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a == b) return true;
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// A checked line's text as a message shows it without quotes: cut as every excerpt is.
std::string cut_short(std::string_view text) {
    const std::string shown = shown_text(text);
    return shown.substr(1, shown.size() - 2);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

// A table name as words: "Astra-1KR" is "Astra 1KR", "Galaxy17_C" is "Galaxy 17",
// "Intelsat-10-02" is "Intelsat 10-02" (a hyphen between digits stays).
std::string tidy(std::string_view name) {
    // The size test keeps a name that is nothing but "_C" from becoming empty.
    if (name.size() > 2 && name.ends_with("_C")) name.remove_suffix(2);
    std::string words;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // Looks at the neighbours in the table's own name, not in the words built so far: in
        // "Intelsat-10-02" the first hyphen follows a letter and becomes a blank, the second
        // stands between digits and stays.
        const bool between_digits = i > 0 && i + 1 < name.size() && is_digit(name[i - 1]) && is_digit(name[i + 1]);
        if ((c == '-' && !between_digits) || c == '_' || c == ' ') {
            // Runs of separators give one blank and leading ones give none. words_of depends on
            // this, as a doubled blank would make an empty word.
            if (!words.empty() && words.back() != ' ') words += ' ';
            continue;
        }
        // A digit after a lower-case letter begins a new word, so "Insat3A" becomes "Insat 3A".
        // After a capital it does not: "AMC5" stays whole.
        if (is_digit(c) && i > 0 && is_lower(name[i - 1])) words += ' ';
        words += c;
    }
    while (!words.empty() && words.back() == ' ') words.pop_back();
    return words;
}

// Letters and digits only, in lower case: names that differ only in separators agree.
std::string key_of(std::string_view name) {
    std::string key;
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c))) key += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

// Expects the single blanks that tidy leaves. For the last word find gives npos, which min turns
// into the name's size, and the step past it ends the loop.
std::vector<std::string> words_of(const std::string& name) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < name.size()) {
        const auto end = std::min(name.find(' ', at), name.size());
        words.push_back(name.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// True only when `whole` has more words than `start`, so a name never begins itself and can be
// compared with a list it is in. Words are compared whole: "Galaxy 1" does not begin "Galaxy 17".
bool begins_with_words(const std::vector<std::string>& whole, const std::vector<std::string>& start) {
    if (start.size() >= whole.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (key_of(whole[i]) != key_of(start[i])) return false;
    }
    return true;
}

// The words from `from` up to but not including `to`; empty when the two are equal.
std::string joined(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) text += (text.empty() ? "" : " ") + words[i];
    return text;
}

}  // namespace

// Works from the end backwards, because the satellite's name may itself hold hyphens and digits.
// In "Intelsat-10-02-1.0W" the W is taken first, then "1.0" back to the nearest hyphen, and what
// stands before that hyphen is the name.
std::optional<TableFileName> read_table_file_name(std::string_view file_name) {
    if (file_name.size() < 3) return std::nullopt;
    const char hemisphere = file_name.back();
    if (hemisphere != 'E' && hemisphere != 'W') return std::nullopt;
    std::size_t start = file_name.size() - 1;
    while (start > 0 && (is_digit(file_name[start - 1]) || file_name[start - 1] == '.')) --start;
    // The position must have a separator before it: "19.2E" runs back to the start and
    // "Astra19.2E" stops at a letter, so both are refused.
    if (start == 0 || (file_name[start - 1] != '-' && file_name[start - 1] != '_')) return std::nullopt;
    const std::string_view number = file_name.substr(start, file_name.size() - 1 - start);
    // Digits, with at most one point between digits.
    const auto point = number.find('.');
    if (number.empty() || !is_digit(number.front()) || !is_digit(number.back()) ||
        (point != std::string_view::npos && number.find('.', point + 1) != std::string_view::npos)) {
        return std::nullopt;
    }
    double degrees = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), degrees);
    // The whole number must be used up. No sign can reach this point, so the upper limit is
    // enough; 180 itself passes.
    if (error != std::errc() || end != number.data() + number.size() || degrees > 180) return std::nullopt;
    if (start - 1 == 0) return std::nullopt;  // a position without a name
    TableFileName read;
    read.satellite = std::string(file_name.substr(0, start - 1));
    // Zero is not negated, so "0.0W" gives a plain 0 and not a negative zero.
    read.longitude = hemisphere == 'W' && degrees != 0 ? -degrees : degrees;
    return read;
}

// Checks the open section and keeps its transponder; does nothing when none is open. The fault is
// put on the section's heading, since what is missing belongs there and not to the later line that
// ended the section.
std::string ScanTableParser::end_section() {
    if (!in_section_) return {};
    in_section_ = false;
    fault_line_ = section_line_;
    if (frequency_ == 0) return "the entry " + section_ + " has no FREQUENCY";
    if (polarisation_ == 0) return "the entry " + section_ + " has no POLARIZATION";
    // The polarisation bit fits in the low four bits: 11597000 kHz horizontal is 11597000 * 16 + 1
    // = 185552001. Sorting these numbers therefore orders them by frequency, then polarisation.
    transponders_.push_back(frequency_ << 4 | polarisation_);
    return {};
}

// Handles one line and carries the open section over to the next call. A heading first closes the
// section before it, so the text returned may concern that section, with fault_line() pointing
// back to its heading.
std::string ScanTableParser::line(std::string_view text, std::size_t number) {
    fault_line_ = number;
    const std::string_view content = trimmed(text);
    if (content.empty() || content.front() == '#') return {};
    if (content.front() == '[') {
        // The length test refuses "[]", a heading without a name.
        if (content.back() != ']' || content.size() < 3) return "a section's name must stand in [ ]: " + cut_short(content);
        std::string fault = end_section();
        if (!fault.empty()) return fault;
        in_section_ = true;
        section_line_ = number;
        section_ = cut_short(content);
        // Zero means "not given yet" for both values. It can't be mistaken for a real one, as a
        // frequency of 0 is refused and each polarisation is a nonzero bit.
        frequency_ = 0;
        polarisation_ = 0;
        return {};
    }
    const auto equals = content.find('=');
    if (equals == std::string_view::npos) return "not a [section], a KEY = VALUE line or a # comment";
    const std::string_view key = trimmed(content.substr(0, equals));
    const std::string_view value = trimmed(content.substr(equals + 1));
    if (key.empty()) return "a value without its KEY";
    if (!in_section_) return "KEY = VALUE before any [section]";
    if (key == "FREQUENCY") {
        if (frequency_ != 0) return "FREQUENCY twice in the entry " + section_;
        std::uint64_t kilohertz = 0;
        // from_chars takes neither a sign nor blanks for an unsigned number and reports overflow.
        // Comparing `end` with the value's end refuses trailing text, so "11597000 kHz" does not
        // pass as 11597000.
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), kilohertz);
        // Up to 100 GHz: far above any satellite band, and room to spare in the packed pair.
        if (value.empty() || error != std::errc() || end != value.data() + value.size() || kilohertz == 0 ||
            kilohertz > 100'000'000) {
            return "FREQUENCY must be a whole number of kHz, not " + shown_text(value);
        }
        frequency_ = kilohertz;
    } else if (key == "POLARIZATION") {
        if (polarisation_ != 0) return "POLARIZATION twice in the entry " + section_;
        static constexpr std::pair<const char*, unsigned> names[] = {
            {"HORIZONTAL", horizontal}, {"VERTICAL", vertical}, {"LEFT", circular_left}, {"RIGHT", circular_right}};
        for (const auto& [name, bit] : names) {
            // The value may be in any case, "vertical" as well as "VERTICAL"; the keys themselves
            // must be in capitals.
            if (equal_ignoring_case(value, name)) polarisation_ = bit;
        }
        if (polarisation_ == 0) {
            return "POLARIZATION must be HORIZONTAL, VERTICAL, LEFT or RIGHT, not " + shown_text(value);
        }
    }
    return {};
}

std::string ScanTableParser::finish() {
    std::string fault = end_section();
    if (!fault.empty()) return fault;
    if (transponders_.empty()) {
        fault_line_ = 1;
        return "no [section] entries: not a DVB-S scan table";
    }
    return {};
}

// Works in four steps: tidy the names and drop repeats, drop names that begin another, group the
// rest by first word, then write each group with its common words once. Order follows
// `table_names` throughout, so the caller's sorting decides how the result reads.
std::string merged_name(const std::vector<std::string>& table_names, double longitude) {
    // Each name once, however its separators fall; the one with the most words stays.
    std::vector<std::string> names;
    // From a name's key to its index in `names`. A wordier spelling replaces the earlier one in
    // place: "AMC5" followed by "AMC-5" leaves "AMC 5" where "AMC5" stood. With equally many words
    // the first stays.
    std::map<std::string, std::size_t> seen;
    for (const auto& table_name : table_names) {
        const std::string name = tidy(table_name);
        if (name.empty()) continue;
        const std::string key = key_of(name);
        const auto found = seen.find(key);
        if (found == seen.end()) {
            seen.emplace(key, names.size());
            names.push_back(name);
        } else if (words_of(name).size() > words_of(names[found->second]).size()) {
            names[found->second] = name;
        }
    }
    std::vector<std::vector<std::string>> kept;
    for (const auto& name : names) {
        const auto words = words_of(name);
        // With "Astra" and "Astra 1KR" both present, "Astra" adds nothing and goes.
        const bool begins_another = std::any_of(names.begin(), names.end(), [&](const std::string& other) {
            return begins_with_words(words_of(other), words);
        });
        if (!begins_another) kept.push_back(words);
    }
    // Families by their first word, in the order they first come.
    std::vector<std::vector<std::vector<std::string>>> families;
    for (auto& words : kept) {
        // Taking the first word is sound because tidy leaves no leading blank and empty names were
        // passed over, so each list holds at least one word.
        auto family = std::find_if(families.begin(), families.end(),
                                   [&](const auto& f) { return key_of(f.front().front()) == key_of(words.front()); });
        if (family == families.end()) families.push_back({std::move(words)});
        else family->push_back(std::move(words));
    }
    std::string merged;
    for (const auto& family : families) {
        // The words every member begins with, kept once; the rest of each after them.
        std::size_t shared = family.front().size();
        // `shared` starts as the whole first member and can only shrink. "G Sat 15" and "G Sat 17"
        // agree in two words, giving "G Sat" and the rests "15/17".
        for (const auto& member : family) {
            std::size_t same = 0;
            while (same < shared && same < member.size() && key_of(member[same]) == key_of(family.front()[same])) ++same;
            shared = same;
        }
        // Leaves each member of a larger family at least one word for the rests. A family of one
        // keeps all its words as shared and has no rests.
        if (family.size() > 1) {
            for (const auto& member : family) shared = std::min(shared, member.size() - 1);
        }
        std::string text = joined(family.front(), 0, shared);
        std::string rests;
        for (const auto& member : family) {
            const std::string rest = joined(member, shared, member.size());
            if (!rest.empty()) rests += (rests.empty() ? "" : "/") + rest;
        }
        if (!rests.empty()) text += (text.empty() ? "" : " ") + rests;
        merged += (merged.empty() ? "" : " & ") + text;
    }
    // A family's name alone says too little: the position makes it one satellite's.
    if (merged.find_first_of(" 0123456789") == std::string::npos) {
        merged += (merged.empty() ? "" : " ") + longitude_text(longitude, 1);
    }
    return merged;
}

std::vector<std::string> polarisation_letters(unsigned polarisations) {
    std::vector<std::string> letters;
    if (polarisations & horizontal) letters.emplace_back("H");
    if (polarisations & vertical) letters.emplace_back("V");
    if (polarisations & circular_left) letters.emplace_back("L");
    if (polarisations & circular_right) letters.emplace_back("R");
    return letters;
}

// Tables are read completely before any satellite is made, since files of one position need not be
// neighbours in the list. Only a folder that can't be read is reported through the result; a bad
// table goes to refuse().
ScanTables read_scan_tables(const std::string& folder) {
    ScanTables tables;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) {
        tables.unreadable = std::strerror(errno);
        return tables;
    }
    std::vector<std::string> files;
    errno = 0;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (entry->d_name[0] == '.') continue;
        std::string path = folder + "/" + entry->d_name;
        bool is_folder = entry->d_type == DT_DIR;
        // The entry's type may be unknown to the file system, and a link's type says nothing of
        // its target; stat follows the link and settles both.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat status {};
            is_folder = ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        }
        if (!is_folder) files.push_back(entry->d_name);
    }
    if (errno != 0) {
        tables.unreadable = std::strerror(errno);
        return tables;
    }
    // readdir promises no order. Sorting fixes the order of the words in merged names and which
    // bad table is reported first.
    std::sort(files.begin(), files.end());

    // Per position, in hundredths of a degree east (180W is 180E): the tables' names and
    // the transponders.
    struct Position {
        std::vector<std::string> names;
        std::vector<std::uint64_t> transponders;
    };
    std::map<long, Position> positions;
    for (const auto& file : files) {
        const std::string path = folder + "/" + file;
        const auto name = read_table_file_name(file);
        if (!name) {
            // The name is used below without another test, so this call must not return.
            refuse(path + ": not a scan table's name: it must end in its orbital position, as Astra-19.2E or "
                          "Eutelsat5_5.0W do");
        }
        TextFileLines lines(path);
        ScanTableParser parser;
        std::string_view line;
        while (lines.next(line)) {
            const std::string fault = parser.line(line, lines.number());
            if (!fault.empty()) refuse(path + ":" + std::to_string(parser.fault_line()) + ": " + fault);
        }
        // Asked before finish(), so that a reading fault is reported and not whatever the cut-off
        // table seems to lack.
        if (!lines.fault().empty()) refuse(lines.fault());
        const std::string fault = parser.finish();
        if (!fault.empty()) refuse(path + ":" + std::to_string(parser.fault_line()) + ": " + fault);
        const long hundredths = std::lround(name->longitude * 100);
        // Rounded to a whole key, so equal positions meet however they are written: 19.2 and 19.20
        // both give 1920. As -18000 becomes 18000, a satellite at 180W comes last, not first.
        Position& position = positions[hundredths == -18000 ? 18000 : hundredths];
        position.names.push_back(name->satellite);
        position.transponders.insert(position.transponders.end(), parser.transponders().begin(),
                                     parser.transponders().end());
        ++tables.files;
    }
    for (auto& [hundredths, position] : positions) {
        auto& pairs = position.transponders;
        std::sort(pairs.begin(), pairs.end());
        // unique removes neighbouring repeats only and so needs the sort before it. A transponder
        // listed by two tables of one position counts once.
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        Satellite satellite;
        satellite.longitude = double(hundredths) / 100;
        satellite.name = merged_name(position.names, satellite.longitude);
        satellite.transponders = pairs.size();
        for (const auto pair : pairs) satellite.polarisations |= unsigned(pair & 0xf);
        tables.satellites.push_back(std::move(satellite));
    }
    return tables;
}

}  // namespace zenola::field
