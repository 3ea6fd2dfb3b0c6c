#pragma once
#include <string_view>

namespace ksd {

// A file name the user types (a new account file, a save-as name, an export
// file) is a name inside the data or main directory, never a path. It is
// taken without its extension: 1..8 characters, none of the characters DOS
// or the host would read as a separator, wildcard, drive or redirection,
// no control characters, and not a device name such as PRN or COM1 (DOS
// opens those whatever the extension). Code page 437 letters are welcome.
bool isAcceptableFileName(std::string_view name);

}  // namespace ksd
