#pragma once
#include <string>

namespace ksd {

// A character that code page 437 lacks, in code page 437 as the C library
// transliterates it (€ as EUR, – as -, … as ...); empty when there is no such
// form. The same on every machine: the C.UTF-8 rules are used, whatever the
// user's locale.
std::string transliterateToCp437(char32_t code);

}  // namespace ksd
