#pragma once
#include <string_view>

#include "ui/run.hpp"

namespace ksd {

// Output to LPT1: through the error handler's printer channel: a failing call
// sounds the tone and is skipped, so a printout runs on; the printer check
// reports what its own calls met. One open..close is one job. The calls
// give the error number of a skipped call, 0 when it was sent.

// Starts a print job.
int openPrinter(Run& run);
// Bytes exactly as given; nothing at all for an empty text.
int printBytes(Run& run, std::string_view bytes);
// Control sequence 1..20 of the active profile.
int printSequence(Run& run, int number);
// CR LF.
void printLineEnd(Run& run);
// The end of a full page within a printout: sequence 9 and a line end, and
// the page end for a printer that lays out pages itself.
void printPageEnd(Run& run);
// Ends the print job; a spooler gives its verdict here. A printer that sends
// the whole printout only now reports a failure as not ready at once.
void closePrinter(Run& run);
// Drops a job that already failed, without a further tone or error.
void abandonPrintJob(Run& run);

}  // namespace ksd
