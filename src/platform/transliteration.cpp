/*
 * Converts one character to code page 437 by passing it through iconv as UTF-8 with
 * transliteration on. A guard object puts the calling thread into its own locale for the length of
 * the call and gives the previous one back on each way out.
 */
#include "platform/transliteration.hpp"

#include <iconv.h>
#include <locale.h>

#include "platform/cp437.hpp"

namespace ksd {
namespace {

// glibc takes its transliteration rules from the thread's LC_CTYPE.
class TransliterationLocale {
 public:
  TransliterationLocale() {
    own_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (own_ != static_cast<locale_t>(nullptr)) previous_ = uselocale(own_);
  }
  ~TransliterationLocale() {
    // If newlocale failed, the thread's locale was never changed and there is nothing to undo.
    if (own_ == static_cast<locale_t>(nullptr)) return;
    uselocale(previous_);
    // Freed only after the thread has left it.
    freelocale(own_);
  }
  TransliterationLocale(const TransliterationLocale&) = delete;
  TransliterationLocale& operator=(const TransliterationLocale&) = delete;

 private:
  locale_t own_;
  locale_t previous_ = static_cast<locale_t>(nullptr);
};

}  // namespace

std::string transliterateToCp437(char32_t code) {
  std::string utf8;
  appendUtf8(utf8, code);
  TransliterationLocale locale;
  iconv_t converter = iconv_open("CP437//TRANSLIT", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return {};
  char out[32];
  char* in = utf8.data();
  size_t inLeft = utf8.size();
  char* outPos = out;
  size_t outLeft = sizeof out;
  size_t result = iconv(converter, &in, &inLeft, &outPos, &outLeft);
  iconv_close(converter);
  // outPos stands behind the last byte written, so EUR gives a length of 3.
  std::string converted(out, static_cast<size_t>(outPos - out));
  // glibc writes a question mark where it knows no transliteration.
  if (result == static_cast<size_t>(-1) || inLeft != 0 || converted == "?") return {};
  return converted;
}

}  // namespace ksd
