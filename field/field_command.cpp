/*
 * Turns exceptions into a command's exit status: refuse() and fail() throw from any depth of the
 * body, and run_field_command catches, prints one line and returns the status.
 */
#include "field/field_command.h"

#include <cstdio>
#include <new>

#include "field/output_buffer.h"

namespace zenola::field {

void refuse(const std::string& what) { throw CommandError(what, exit_refused); }

void fail(const std::string& what) { throw CommandError(what, exit_failed); }

int run_field_command(const char* command, int argc, char** argv, int (*body)(const std::vector<std::string>& arguments)) {
    std::string line;
    int status = exit_failed;
    try {
        return body(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const CommandError& error) {
        line = error.what();
        status = error.status;
    } catch (const OutputError& error) {
        line = "the output cannot be written: " + error.code().message();
    } catch (const std::bad_alloc&) {
        line = "out of memory";
    } catch (const std::exception& error) {
        line = error.what();
    }
    std::fprintf(stderr, "%s: %s\n", command, line.c_str());
    return status;
}

}  // namespace zenola::field
