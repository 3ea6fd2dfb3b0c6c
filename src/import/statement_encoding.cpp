/*
 * Brings the bytes of a statement file to UTF-8 before a reader sees them. statementToUtf8 drops a
 * byte-order mark, then lets a declared encoding other than UTF-8 decide; otherwise the bytes
 * themselves are tested. Conversion goes through iconv, and its failures surface as
 * StatementError.
 */
#include "import/statement_encoding.hpp"

#include <iconv.h>

#include <cctype>
#include <memory>

#include "import/statement.hpp"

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

std::string convert(std::string_view bytes, const std::string& from) {
  iconv_t cd = ::iconv_open("UTF-8", from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw StatementError("the encoding " + from + " is not known");
  // Releases the iconv descriptor on the normal return and when the throw below leaves the
  // function.
  std::unique_ptr<void, int (*)(iconv_t)> closer(cd, ::iconv_close);
  // Four output bytes per input byte, the longest UTF-8 character, plus some slack; the unused
  // tail is cut off after the conversion.
  std::string in(bytes), out(bytes.size() * 4 + 16, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  // iconv leaves inLeft at the bytes not yet converted, which gives the position counted from 1:
  // with 10 bytes and 7 left, byte 4 is named.
  if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
    throw StatementError("byte " + std::to_string(in.size() - inLeft + 1) + " is no " + from +
                         " character");
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many bytes follow; 9 marks one that cannot start a character, such
    // as a stray 0x80 to 0xBF.
    size_t follow = c < 0x80                ? 0
                    : c >= 0xC2 && c < 0xE0 ? 1
                    : c >= 0xE0 && c < 0xF0 ? 2
                    : c >= 0xF0 && c < 0xF5 ? 3
                                            : 9;
    // For a multi-byte character the last following byte must lie inside the text; the added 1
    // lets a single-byte character stand at the very end.
    if (follow == 9 || i + follow >= text.size() + (follow == 0)) return false;
    for (size_t k = 1; k <= follow; ++k)
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
    i += follow + 1;
  }
  return true;
}

std::string statementToUtf8(std::string_view bytes) {
  // The mark has to go first, because declaredEncoding looks for "<?xml" at byte 0.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::string declared = declaredEncoding(bytes);
  if (!declared.empty() && declared != "UTF-8" && declared != "UTF8")
    return convert(bytes, declared);
  if (isValidUtf8(bytes)) return std::string(bytes);
  if (!declared.empty()) throw StatementError("the file says UTF-8 but is not");
  return convert(bytes, "WINDOWS-1252");
}

}  // namespace ksd
