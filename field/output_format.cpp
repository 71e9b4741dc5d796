/*
 * Links each output format to its name, so that --format accepts, and its refusal lists, just the
 * formats a command offers.
 */
#include "field/output_format.h"

#include <string>
#include <utility>
#include <vector>

namespace zenola::field {

std::string_view format_name(OutputFormat format) {
    switch (format) {
        case OutputFormat::csv: return "csv";
        case OutputFormat::json: return "json";
        case OutputFormat::svg: return "svg";
        case OutputFormat::ics: return "ics";
        case OutputFormat::table: break;
    }
    return "table";
}

void add_format_option(OptionTable& table, OutputFormat& format, std::initializer_list<OutputFormat> offered) {
    std::vector<std::pair<std::string, OutputFormat>> choices;
    for (const OutputFormat choice : offered) choices.emplace_back(std::string(format_name(choice)), choice);
    // The lambda owns the list of choices because it runs later, when the arguments are read;
    // `format` is only referenced and keeps its prior value if the option is absent.
    table.value("--format", [&format, choices = std::move(choices)](const std::string& value) {
        format = choice_option("--format", value, choices);
    });
}

}  // namespace zenola::field
