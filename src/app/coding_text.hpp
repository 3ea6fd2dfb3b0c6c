#pragma once
#include <string>

namespace ksd {

// The text mixed into the key of every coded account file, unless the
// setting KASSANDO_CODING_TEXT gives another one. Existing coded files were
// written under this value, so it must never change.
std::string standardCodingText();

}  // namespace ksd
