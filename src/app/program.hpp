#pragma once
#include <string>

#include "platform/platform.hpp"

namespace ksd {

// How a run ends: the end of the program (with an exit status), or a restart
// with a new command line.
struct RunOutcome {
  bool restart = false;
  std::string commandLine;
  int exitStatus = 0;
  std::string message;  // for the user after the terminal is restored
};

// One run of the program on one account file. Everything of the run lives
// inside this call; only the command line and KSD.TMP reach the next one.
RunOutcome runProgram(const std::string& commandLine, Platform& platform);

}  // namespace ksd
