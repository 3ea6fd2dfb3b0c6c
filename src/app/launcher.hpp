#pragma once
#include "platform/backend.hpp"

namespace ksd {

// The program's entry: reads the options, prepares the main directory and
// runs the program in a loop until it ends; every restart is a new run.
int launch(int argc, char** argv, const TerminalFactory& terminal);

}  // namespace ksd
