// The calendar and the clock as the programs read them.
#pragma once

#include <string>

#include "console/numbers/numbers.h"

namespace zenola {

std::string date_string();  // MM-DD-YYYY
std::string time_string();  // HH:MM:SS
Extended timer_seconds();   // whole clock ticks since midnight x 65536/1193180

}  // namespace zenola
