#pragma once
#include "platform/backend.hpp"
#include "platform/dos_files.hpp"

namespace ksd {

// The program's entry: reads the options, prepares the main directory and
// runs the program in a loop until it ends; every restart is a new run.
int launch(int argc, char** argv, const TerminalFactory& terminal);
// The same with the files the launcher reads and writes itself (KSD.TMP,
// the standard printer profile, --keys-file), host paths as they are.
int launch(int argc, char** argv, const TerminalFactory& terminal, DosFiles& launcherFiles);

}  // namespace ksd
