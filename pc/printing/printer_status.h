// What a printer reports after taking bytes, as a parallel port's status lines do.
#pragma once

#include <cerrno>

namespace zenola::pc {

enum class PrinterStatus { ready, time_out, out_of_paper, io_error };

// The status a destination's failure stands for (0: none): a disk with no room left, for
// the volume or for the user, is out of paper; a destination that took nothing for too
// long, a time-out; anything else, a device error.
constexpr PrinterStatus printer_status_of(int error) {
    if (error == 0) return PrinterStatus::ready;
    if (error == ETIMEDOUT) return PrinterStatus::time_out;
    if (error == ENOSPC || error == EDQUOT) return PrinterStatus::out_of_paper;
    return PrinterStatus::io_error;
}

}  // namespace zenola::pc
