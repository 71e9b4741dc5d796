// What a printer reports after taking bytes, as a parallel port's status lines do.
#pragma once

namespace zenola::pc {

enum class PrinterStatus { ready, time_out, out_of_paper, io_error };

}  // namespace zenola::pc
