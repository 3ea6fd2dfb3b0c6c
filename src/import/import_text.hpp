#pragma once
#include <string>
#include <string_view>

namespace ksd {

// The longest booking text the entry dialog takes.
inline constexpr size_t kImportTextLength = 29;

// UTF-8 in code page 437: a character the code page lacks as the C library
// transliterates it (€ as EUR), else '?'. Control characters become blanks.
std::string toCp437(std::string_view utf8);

// A booking text from UTF-8 through the rules of a typed text: code page 437,
// runs of blanks made one, sanitizeText, no '#' at either end (that would
// make it half of a linked transfer), at most kImportTextLength characters.
std::string bookingTextOf(std::string_view utf8);

// What a statement line's booking text is made of (code page 437, whole).
struct LineText {
  std::string lead;  // the counterparty without its legal form, or the
                     // merchant a payment service paid
  std::string text;  // the booking text, as bookingTextOf makes it
};

// The booking text of a statement line: the counterparty without its legal
// form (GmbH, AG, e.V., S.a.r.l. et Cie S.C.A., ...), then the purpose's
// words that say something (no references, no "SEPA-Lastschrift", no word
// the counterparty has already said). For a payment service that names the
// merchant in the purpose (PayPal, Klarna, ...), the merchant comes first
// and the service after it.
LineText statementLineText(std::string_view counterpartyUtf8, std::string_view purposeUtf8);

}  // namespace ksd
