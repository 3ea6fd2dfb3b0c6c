#include "import/statement_encoding.hpp"

#include <iconv.h>

#include <cctype>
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
  size_t open = decl.find_first_of("\"'", at);
  if (open == std::string_view::npos) return {};
  size_t close = decl.find(decl[open], open + 1);
  if (close == std::string_view::npos) return {};
  return upper(std::string(decl.substr(open + 1, close - open - 1)));
}

std::string convert(std::string_view bytes, const std::string& from) {
  iconv_t cd = ::iconv_open("UTF-8", from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw StatementError("die Zeichencodierung " + quotedField(from) + " ist unbekannt");
  std::unique_ptr<void, int (*)(iconv_t)> closer(cd, ::iconv_close);
  std::string in(bytes), out(bytes.size() * 4 + 16, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
    throw StatementError("Byte " + std::to_string(in.size() - inLeft + 1) +
                         " ist kein Zeichen in " + quotedField(from));
  out.resize(out.size() - outLeft);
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

std::optional<std::string> convertedStatement(std::string_view bytes) {
  const bool marked = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  if (marked) bytes.remove_prefix(3);
  std::string declared = declaredEncoding(bytes);
  if (!declared.empty() && declared != "UTF-8" && declared != "UTF8")
    return convert(bytes, declared);
  const size_t bad = firstBadByte(bytes, true);
  if (bad == std::string_view::npos)
    return marked ? std::optional<std::string>(bytes) : std::nullopt;
  // UTF-8 in its form but with surrogates or overlong forms: no text of a
  // bank, and no Windows-1252 either.
  if (!declared.empty() || firstBadByte(bytes, false) == std::string_view::npos)
    throw StatementError("Byte " + std::to_string(bad + 1) + " ist kein UTF-8-Zeichen");
  return convert(bytes, "WINDOWS-1252");
}

std::string statementToUtf8(std::string_view bytes) {
  std::optional<std::string> converted = convertedStatement(bytes);
  return converted ? std::move(*converted) : std::string(bytes);
}

}  // namespace ksd
