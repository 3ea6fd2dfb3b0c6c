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
// for two ticks and lands in run.lastErrorNumber. Then:
// - printer channel: skipped (returns false); the printer check reports it;
// - disk channel, 70/71/72 and the device errors 27, 57, 61: row 25 shows
//   "Disketten- oder Laufwerk-Fehler" and waits for a key; any key retries
//   (true), ESC gives up (false) and the caller reports it;
// - 7: "Speichermangel !!  Die Datei ist zu groß", a key, FatalEnd;
// - any other: "FEHLER  Nr. " n "      Position  " p, a key, FatalEnd.
// The position is shown as it stands, so a RunError must never carry a
// password or the coding text in it.
bool handleRunError(Run& run, IoChannel channel, const RunError& error);

// Runs call() through the error handler: true when it succeeded (possibly
// after retries), false when it was skipped or given up. call() must be safe
// to repeat. Throws FatalEnd on the fatal paths.
template <class F>
bool guarded(Run& run, IoChannel channel, F&& call) {
  for (;;) {
    try {
      call();
      return true;
    } catch (const RunError& e) {
      if (!handleRunError(run, channel, e)) return false;
    } catch (const std::bad_alloc&) {
      handleRunError(run, channel, RunError(err::kOutOfMemory, "memory"));
    } catch (const std::exception&) {
      // Whatever keeps the printer from taking the output means "not ready".
      if (channel != IoChannel::Printer) throw;
      handleRunError(run, channel, RunError(err::kDeviceIo, "LPT1:"));
      return false;
    }
  }
}

}  // namespace ksd
