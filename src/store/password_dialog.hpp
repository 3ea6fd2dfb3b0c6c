#pragma once
#include <string>

#include "store/secret_memory.hpp"
#include "ui/run.hpp"

namespace ksd {

// Asks for a password of 4 to 16 letters or digits on rows 20 and 22 and
// returns it in upper case, or empty when the dialog was left without one.
// F4 shows or hides the characters (run.passwordVisible, kept for the run).
// The password lives in secret memory, wiped when it is freed.
SecretText passwordDialog(Run& run);

}  // namespace ksd
