#pragma once
#include <string>

#include "ui/run.hpp"

namespace ksd {

inline constexpr const char* kMainPrinterProfile = "KSD-PRT.INI";

// The outcome of loading a profile; errorNumber is the run-time error that
// kept it from loading (53 missing, 62 cut short, ...).
struct ProfileLoad {
  bool loaded = false;
  int errorNumber = 0;
};

// Reads a profile of the main directory into a scratch record; the active
// profile run.state.printer is replaced only when the whole file was read, so
// a damaged or vanished file leaves the printer as it was.
ProfileLoad loadPrinterProfile(Run& run, const std::string& fileName);

// The start-up read of KSD-PRT.INI. Nothing is at stake yet, so a missing or
// damaged main profile goes to the error handler's fatal path (message with
// the number, a key, FatalEnd); disk errors are retried there first.
void loadMainPrinterProfile(Run& run);

}  // namespace ksd
