#include "import/statement_encoding.hpp"

#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <memory>

#include "import/statement.hpp"
#include "platform/utf8.hpp"

namespace ksd {
namespace {

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The encoding an XML declaration names, upper case; empty without one.
std::string declaredEncoding(std::string_view bytes) {
  if (bytes.substr(0, 5) != "<?xml") return {};
  std::string_view decl = bytes.substr(0, bytes.find("?>"));
  size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return {};
  // Either quote mark may open the name, and the same one must close it.
  size_t open = decl.find_first_of("\"'", at);
  if (open == std::string_view::npos) return {};
  size_t close = decl.find(decl[open], open + 1);
  if (close == std::string_view::npos) return {};
  return upper(std::string(decl.substr(open + 1, close - open - 1)));
}

// Converted a piece at a time into a text of about the bytes' size: German
// statements are mostly ASCII, which stays one byte.
std::string convert(std::string_view bytes, const std::string& from) {
  iconv_t cd = ::iconv_open("UTF-8", from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw StatementError("die Zeichencodierung " + quotedField(from) + " ist unbekannt");
  std::unique_ptr<void, int (*)(iconv_t)> closer(cd, ::iconv_close);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16 + 16);
  char piece[64 * 1024];
  char* inPtr = const_cast<char*>(bytes.data());  // iconv reads it only
  size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* outPtr = piece;
    size_t outLeft = sizeof piece;
    const bool full = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1);
    if (full && errno != E2BIG)
      throw StatementError("Byte " + std::to_string(bytes.size() - inLeft + 1) +
                           " ist kein Zeichen in " + quotedField(from));
    out.append(piece, static_cast<size_t>(outPtr - piece));
  }
  return out;
}

// The length of the UTF-8 character at `i`, 0 when it is none. `strict`
// also refuses UTF-16 surrogates (U+D800..U+DFFF) and overlong forms.
size_t characterAt(std::string_view text, size_t i, bool strict) {
  return utf8CharacterAt(text, i, strict ? Utf8Check::Strict : Utf8Check::Leads).length;
}

// The offset of the first byte that is no character, or npos.
size_t firstBadByte(std::string_view text, bool strict) {
  for (size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {  // the most, in a hurry
      ++i;
      continue;
    }
    const size_t length = characterAt(text, i, strict);
    if (length == 0) return i;
    i += length;
  }
  return std::string_view::npos;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  return firstBadByte(text, true) == std::string_view::npos;
}

std::string statementToUtf8(std::string bytes) {
  std::string_view text = bytes;
  const bool marked = text.substr(0, 3) == "\xEF\xBB\xBF";
  if (marked) text.remove_prefix(3);
  std::string declared = declaredEncoding(text);
  if (!declared.empty() && declared != "UTF-8" && declared != "UTF8")
    return convert(text, declared);
  const size_t bad = firstBadByte(text, true);
  if (bad == std::string_view::npos) {
    if (marked) bytes.erase(0, 3);
    return bytes;
  }
  // UTF-8 in its form but with surrogates or overlong forms: no text of a
  // bank, and no Windows-1252 either.
  if (!declared.empty() || firstBadByte(text, false) == std::string_view::npos)
    throw StatementError("Byte " + std::to_string(bad + 1) + " ist kein UTF-8-Zeichen");
  return convert(text, "WINDOWS-1252");
}

}  // namespace ksd
