#pragma once
#include "app/command_line.hpp"
#include "app/program.hpp"
#include "app/start_up.hpp"
#include "ui/run.hpp"

namespace ksd {

// From the status box to the end of the run: the file selection, opening the
// chosen file, the main menu, and the restart that follows.
RunOutcome runFileSession(Run& run, const CommandLine& commandLine, const StartParameters& start);

}  // namespace ksd
