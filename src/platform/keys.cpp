/*
 * Translates between key names, key scripts and Key values, with one constant table behind both
 * directions. A script is first cut into tokens, and each token is then tried as quoted text, as a
 * table name and as a single character, in that order; whatever is left raises
 * std::invalid_argument. Lookups scan the table from the top and return the first match.
 */
#include "platform/keys.hpp"

#include <array>
#include <stdexcept>
#include <utility>

#include "platform/cp437.hpp"
#include "platform/transliteration.hpp"

namespace ksd {
namespace {

struct NamedKey {
  std::string_view name;
  int scan;  // extended scan code, or -ch for a plain character
};

constexpr std::array<NamedKey, 60> kNames = {{
    {"ENTER", -13},
    {"ESC", -27},
    {"TAB", -9},
    {"BKSP", -8},
    {"DEL", 83},
    {"INS", 82},
    {"HOME", 71},
    {"END", 79},
    {"PGUP", 73},
    {"PGDN", 81},
    {"UP", 72},
    {"DOWN", 80},
    {"LEFT", 75},
    {"RIGHT", 77},
    {"F1", 59},
    {"F2", 60},
    {"F3", 61},
    {"F4", 62},
    {"F5", 63},
    {"F6", 64},
    {"F7", 65},
    {"F8", 66},
    {"F9", 67},
    {"F10", 68},
    {"ALT+1", 120},
    {"ALT+2", 121},
    {"ALT+3", 122},
    {"ALT+4", 123},
    {"ALT+5", 124},
    {"ALT+6", 125},
    {"ALT+7", 126},
    {"ALT+8", 127},
    {"ALT+9", 128},
    {"ALT+0", 129},
    // The letter keys' scan codes, row by row of the PC keyboard.
    {"ALT+Q", 16},
    {"ALT+W", 17},
    {"ALT+E", 18},
    {"ALT+R", 19},
    {"ALT+T", 20},
    {"ALT+Y", 21},
    {"ALT+U", 22},
    {"ALT+I", 23},
    {"ALT+O", 24},
    {"ALT+P", 25},
    {"ALT+A", 30},
    {"ALT+S", 31},
    {"ALT+D", 32},
    {"ALT+F", 33},
    {"ALT+G", 34},
    {"ALT+H", 35},
    {"ALT+J", 36},
    {"ALT+K", 37},
    {"ALT+L", 38},
    {"ALT+Z", 44},
    {"ALT+X", 45},
    {"ALT+C", 46},
    {"ALT+V", 47},
    {"ALT+B", 48},
    {"ALT+N", 49},
    {"ALT+M", 50},
}};

// The sign of scan picks the kind of key: ENTER with -13 becomes the character 13, DEL with 83 the
// extended key 0x100 + 83.
Key keyOf(const NamedKey& n) {
  return n.scan < 0 ? Key(static_cast<char>(-n.scan)) : key::extended(n.scan);
}

std::string unquote(std::string_view token) {
  std::string out;
  for (size_t i = 1; i + 1 < token.size(); ++i) {
    char c = token[i];
    // The bound i + 2 keeps the closing quote from being taken as an escaped one.
    if (c == '\\' && i + 2 < token.size() && (token[i + 1] == '"' || token[i + 1] == '\\')) {
      c = token[++i];
    }
    out += c;
  }
  return out;
}

// Splits at whitespace outside double quotes.
std::vector<std::string_view> tokens(std::string_view s) {
  // The views point into the script's own text, so that text must outlive them.
  std::vector<std::string_view> out;
  size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (i < s.size()) {
    while (i < s.size() && blank(s[i])) ++i;
    if (i >= s.size()) break;
    size_t start = i;
    // A quote opens a string only at the start of a token: ab"c d" splits into ab"c and d".
    if (s[i] == '"') {
      ++i;
      while (i < s.size() && s[i] != '"') i += (s[i] == '\\' && i + 1 < s.size()) ? 2 : 1;
      if (i >= s.size())
        throw std::invalid_argument("Anführungszeichen im Tastenskript nicht geschlossen");
      ++i;
    } else {
      while (i < s.size() && !blank(s[i])) ++i;
    }
    out.push_back(s.substr(start, i - start));
  }
  return out;
}

}  // namespace

Key key::altLetter(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return {};
  // The closing NUL is needed because the array reaches keyFromName as a C string. For 'q' it
  // holds ALT+Q, which yields scan code 16.
  const char name[] = {'A', 'L', 'T', '+', letter, '\0'};
  return keyFromName(name).value_or(Key{});
}

std::optional<Key> keyFromName(std::string_view name) {
  for (const auto& n : kNames)
    if (n.name == name) return keyOf(n);
  return std::nullopt;
}

// The table comes first, so character 13 gives ENTER and not a control character. An extended key
// without a name, such as scan code 84, gives SCAN+84.
std::string keyName(Key k) {
  for (const auto& n : kNames)
    if (keyOf(n) == k) return std::string(n.name);
  if (key::isExtended(k)) return "SCAN+" + std::to_string(key::scanCode(k));
  return cp437ToUtf8(std::string(1, k.character()));
}

std::vector<Key> parseKeyScript(std::string_view script) {
  std::vector<Key> keys;
  for (auto token : tokens(script)) {
    // Quoted text is never looked up as a name: "F1" in quotes types F and then 1.
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"') {
      // A character the code page lacks is typed as its transliteration.
      for (char c : utf8ToCp437(unquote(token), '?', transliterateToCp437)) keys.push_back(Key(c));
      continue;
    }
    if (auto named = keyFromName(token)) {
      keys.push_back(*named);
      continue;
    }
    // NUL as the substitute marks a character the code page lacks, so it is refused below instead
    // of typed as a question mark. The length is tested after conversion, since one character may
    // take several UTF-8 bytes.
    std::string typed = utf8ToCp437(token, '\0');
    if (typed.size() == 1 && typed[0] != '\0') {
      keys.push_back(Key(typed[0]));
      continue;
    }
    throw std::invalid_argument("unbekannte Taste im Tastenskript: " + std::string(token));
  }
  return keys;
}

}  // namespace ksd
