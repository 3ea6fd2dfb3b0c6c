#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ksd {

// Inside the program every text is code page 437, as in the account files.
// Screen texts are written in UTF-8 in the source and pass through cp() once.
char32_t cp437ToUnicode(uint8_t byte);
// The byte for a Unicode character, or -1 when code page 437 has none.
int unicodeToCp437(char32_t code);

// A character that code page 437 lacks becomes what `missing` gives for it,
// or the replacement where that is empty.
std::string utf8ToCp437(std::string_view utf8, char replacement = '?',
                        const std::function<std::string(char32_t)>& missing = {});
std::string cp437ToUtf8(std::string_view cp437);
void appendUtf8(std::string& out, char32_t code);

// Short name for screen texts: cp("Datum heute     : ").
inline std::string cp(std::string_view utf8) {
  return utf8ToCp437(utf8);
}

// Upper case as the program knows it: ASCII letters and the German umlauts.
char cp437Upper(char c);
std::string cp437Upper(std::string_view s);

}  // namespace ksd
