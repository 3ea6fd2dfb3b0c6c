#pragma once
#include <exception>
#include <new>
#include <string>

#include "platform/run_error.hpp"
#include "ui/run.hpp"

namespace ksd {

// Where a failing platform call went: the printer, or a file (account file,
// export file, printer profile, hand-over file).
enum class IoChannel { Printer, Disk };

// The end of the run after a fatal error; unwinds to the run loop, which ends
// the run without saving. The message was shown and a key read before.
struct FatalEnd {
  int number = 0;
};

// The global error handler for one run-time error. Every error sounds 200 Hz
// for two ticks. Then:
// - printer channel: skipped (returns false); the printer check reports it;
// - disk channel, 70/71/72 and the device errors 27, 57, 61: row 25 shows
//   "Disketten- oder Laufwerk-Fehler  Nr. " n with the hint "Taste = nochmal
//   ESC = Abbruch" and waits for a key; any key retries
//   (true), ESC gives up (false) and the caller reports it;
// - 7: "Speichermangel !!  Die Datei ist zu groß", a key, FatalEnd;
// - any other: "FEHLER  Nr. " n "      Position  " p, a key, FatalEnd.
// The position is shown as it stands, so a RunError must never carry a
// password or the coding text in it.
bool handleRunError(Run& run, IoChannel channel, const RunError& error);

// What a guarded call came to: done (possibly after retries), or skipped or
// given up with the number of its last error.
struct Guarded {
  bool done = false;
  int errorNumber = 0;  // the last error handled on the way, 0 for none

  explicit operator bool() const { return done; }
};

// Runs call() through the error handler. call() must be safe to repeat.
// Throws FatalEnd on the fatal paths.
template <class F>
Guarded guarded(Run& run, IoChannel channel, F&& call) {
  int last = 0;
  for (;;) {
    try {
      call();
      return {true, last};
    } catch (const RunError& e) {
      last = e.number();
      if (!handleRunError(run, channel, e)) return {false, last};
    } catch (const std::bad_alloc&) {
      last = err::kOutOfMemory;
      handleRunError(run, channel, RunError(err::kOutOfMemory, "memory"));
    } catch (const std::exception&) {
      // Whatever keeps the printer from taking the output means "not ready".
      if (channel != IoChannel::Printer) throw;
      handleRunError(run, channel, RunError(err::kDeviceIo, "LPT1:"));
      return {false, err::kDeviceIo};
    }
  }
}

}  // namespace ksd
