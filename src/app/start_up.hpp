#pragma once
#include <string>

#include "app/command_line.hpp"
#include "ui/run.hpp"

namespace ksd {

// What start-up keeps for the rest of the run besides the run state.
struct StartParameters {
  std::string rememberedDate;  // goes to positions 2..9 of a restart
  int openAtOnce = 0;          // list position to open without the selection screen
};

// Takes the command line and KSD.TMP, dimensions the tables for the run and
// reads the main printer profile. Failures go through the error handler.
StartParameters startUp(Run& run, const CommandLine& commandLine);

}  // namespace ksd
