// The forms a field command's output may take, chosen with --format.
#pragma once

#include <initializer_list>
#include <string_view>

#include "field/option_table.h"

namespace zenola::field {

enum class OutputFormat { table, csv, json, svg, ics };

std::string_view format_name(OutputFormat format);

// --format NAME, one of the formats `offered` (the command's own), into `format`.
void add_format_option(OptionTable& table, OutputFormat& format, std::initializer_list<OutputFormat> offered);

}  // namespace zenola::field
