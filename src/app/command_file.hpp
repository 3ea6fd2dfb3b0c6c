#pragma once
#include <optional>
#include <string>

#include "model/run_state.hpp"

namespace ksd {

// An account file read for a command: tables large enough for any file the
// program can hold, the password (for a coded file) from a file descriptor or
// the terminal. False with a message in `error` when it cannot be read.
// `password`, when given, keeps the password of a coded file for a save.
bool loadFileForCommand(const std::string& path, std::optional<int> passwordFd,
                        const std::string& codingText, RunState& state, std::string& error,
                        bool& coded, std::string* password = nullptr);

}  // namespace ksd
