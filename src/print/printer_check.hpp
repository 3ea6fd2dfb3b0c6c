#pragma once
#include "ui/run.hpp"

namespace ksd {

// The ready test before every printout: starts the print job and sends the
// profile's set-up sequences 1..8. A printer that cannot be opened or refuses
// a byte shows the not-ready box and the job is dropped; the result is the error number,
// 0 when the printer is ready and the job stays open for the printout (a
// caller that then prints nothing, e.g. a cancelled range, ends it with
// closePrinter).
int printerCheck(Run& run);

}  // namespace ksd
