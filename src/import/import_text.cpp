/*
 * Builds a short booking text in code page 437 from the UTF-8 counterparty and purpose of a
 * statement line. Both are converted first and cut at blanks into words, which are looked up by
 * upper-case key in lists of legal forms and boilerplate; those that pass are joined again. A last
 * step, shared with bookingTextOf, squeezes blanks, trims '#' and cuts to length, so it has to
 * come after all joining. The lookup sets and the list of payment services are built on first use
 * and stay unchanged afterwards.
 */
#include "import/import_text.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "import/payment_services.hpp"
#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "platform/transliteration.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

// Legal forms and their parts, upper case without the trailing punctuation.
constexpr std::string_view kLegalForms[] = {"GMBH",
                                            "MBH",
                                            "AG",
                                            "KG",
                                            "KGAA",
                                            "OHG",
                                            "GBR",
                                            "EG",
                                            "E.V.",
                                            "EV",
                                            "E.K.",
                                            "SE",
                                            "UG",
                                            "S.A.",
                                            "SA",
                                            "SARL",
                                            "S.A.R.L.",
                                            "S.C.A.",
                                            "SCA",
                                            "S.A.S.",
                                            "SAS",
                                            "LTD",
                                            "LTD.",
                                            "INC",
                                            "INC.",
                                            "LLC",
                                            "PLC",
                                            "B.V.",
                                            "BV",
                                            "N.V.",
                                            "NV",
                                            "AB",
                                            "S.P.A.",
                                            "SPA",
                                            "S.R.L.",
                                            "SRL",
                                            "CO.",
                                            "CO",
                                            "CIE",
                                            "(HAFTUNGSBESCHRÄNKT)",
                                            "AKTIENGESELLSCHAFT",
                                            "KOMMANDITGESELLSCHAFT"};

// Words of a purpose that say nothing about the payment.
constexpr std::string_view kBoilerplate[] = {"SEPA",
                                             "LASTSCHRIFT",
                                             "BASISLASTSCHRIFT",
                                             "SEPA-LASTSCHRIFT",
                                             "SEPA-BASISLASTSCHRIFT",
                                             "GUTSCHRIFT",
                                             "ÜBERWEISUNG",
                                             "SEPA-ÜBERWEISUNG",
                                             "DAUERAUFTRAG",
                                             "KARTENZAHLUNG",
                                             "NOTPROVIDED",
                                             "IHR",
                                             "IHRE",
                                             "EINKAUF",
                                             "BEI",
                                             "VOM",
                                             "DANKE",
                                             "VIELEN",
                                             "END-TO-END-REF.:",
                                             "MANDATSREF:",
                                             "GLÄUBIGER-ID:",
                                             "REF.",
                                             "REF:",
                                             "EREF:",
                                             "MREF:",
                                             "CRED:",
                                             "KREF:",
                                             "FOLGENR.",
                                             "VERFALLD.",
                                             "DATUM",
                                             "UHR",
                                             "ZEIT",
                                             "AUFTRAGGEBER:",
                                             "EMPFÄNGER:",
                                             "BUCHUNGSTEXT:",
                                             "KTO/IBAN:",
                                             "BLZ/BIC:",
                                             "IBAN:",
                                             "BIC:"};

using WordSet = std::set<std::string, std::less<>>;

// A list of UTF-8 words as the code page 437 upper case they are compared in.
template <size_t N>
WordSet wordSetOf(const std::string_view (&words)[N]) {
  WordSet set;
  // List entries go the same way as the statement's words, toCp437 and then cp437Upper, so that
  // one with an umlaut such as "ÜBERWEISUNG" matches byte for byte.
  for (std::string_view w : words) set.insert(cp437Upper(toCp437(w)));
  return set;
}

const WordSet& legalForms() {
  static const WordSet set = wordSetOf(kLegalForms);
  return set;
}

const WordSet& boilerplate() {
  static const WordSet set = wordSetOf(kBoilerplate);
  return set;
}

std::string upper(std::string_view cp437) {
  return cp437Upper(cp437);
}

// The word without the punctuation at its end, upper case: what the lists
// above are compared with.
std::string wordKey(std::string_view word) {
  // Dots and colons stay, because the lists hold them: "e.V.," becomes "E.V." and "Ref:" becomes
  // "REF:". A form met with and without its dot therefore needs two entries, as "LTD" and "LTD."
  // have.
  while (!word.empty() && (word.back() == ',' || word.back() == ';' || word.back() == '/'))
    word.remove_suffix(1);
  return upper(word);
}

// Splitting at the blank alone is enough, because toCp437 has already turned tabs and line breaks
// into blanks. Runs of blanks yield no empty word, and meaningfulWords relies on that when it
// calls back() on a word.
std::vector<std::string> wordsOf(std::string_view cp437) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < cp437.size()) {
    const size_t start = cp437.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    size_t end = cp437.find(' ', start);
    if (end == std::string_view::npos) end = cp437.size();
    words.emplace_back(cp437.substr(start, end - start));
    at = end;
  }
  return words;
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// Looks one word ahead, so it needs the whole list. In "Meier & Co. KG" the "&" counts because
// "Co." follows, and "Co." and "KG" count by themselves, which leaves "Meier"; in "Meier & Sohn"
// the "&" stays.
bool isLegalForm(const std::vector<std::string>& words, size_t i) {
  const std::string key = wordKey(words[i]);
  if (legalForms().count(key)) return true;
  // "& Co.", "et Cie": joining words of a legal form.
  if ((key == "&" || key == "ET" || key == "UND") && i + 1 < words.size())
    return legalForms().count(wordKey(words[i + 1])) > 0;
  return false;
}

// A reference: many digits, or letters and digits run together with dots
// and slashes (PP.1234.PP, 1040476658521/PP.6079.PP/.).
bool isReference(std::string_view word) {
  // The cast matters: umlauts in code page 437 lie above 0x7F and may be negative as char, which
  // isdigit must not be given.
  const auto digits = std::count_if(
      word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  // Digits count wherever they stand in the word, so a date such as "01.02.2024" with its eight
  // goes too, while a lone year "2024" stays.
  if (digits >= 6) return true;
  if (word.find("/") != std::string_view::npos && digits > 0) return true;
  const auto dots = std::count(word.begin(), word.end(), '.');
  // "PP.1234.PP" has only four digits but two dots and is a reference; "12.50" with one dot is
  // not.
  return dots >= 2 && digits > 0;
}

bool isPunctuation(std::string_view word) {
  return std::all_of(word.begin(), word.end(), [](char c) {
    return c == '.' || c == ',' || c == '-' || c == '/' || c == ':' || c == ';' || c == '*';
  });
}

std::string withoutLegalForm(std::string_view cp437) {
  const std::vector<std::string> words = wordsOf(cp437);
  std::vector<std::string> kept;
  for (size_t i = 0; i < words.size(); ++i)
    if (!isLegalForm(words, i)) kept.push_back(words[i]);
  if (kept.empty()) return joined(words);  // a name that is nothing but a legal form
  std::string text = joined(kept);
  // Dropping the form can leave its separator behind: "Muster, GmbH" keeps "Muster," and becomes
  // "Muster".
  while (!text.empty() && (text.back() == ',' || text.back() == '-' || text.back() == ' '))
    text.pop_back();
  return text;
}

// The purpose's words that say something, each once, none of `said`.
std::vector<std::string> meaningfulWords(std::string_view cp437, std::set<std::string>& said) {
  // `said` is both read and extended: the caller fills it with the counterparty's keys, and each
  // word kept here adds its own.
  const std::vector<std::string> words = wordsOf(cp437);
  std::vector<std::string> kept;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string key = wordKey(words[i]);
    if (isPunctuation(words[i]) || isReference(words[i]) || boilerplate().count(key) ||
        isLegalForm(words, i) || said.count(key))
      continue;
    // Keys are upper case, so of "Miete MIETE" the first spelling is kept and the second skipped.
    said.insert(key);
    std::string word = words[i];
    if (word.back() == ',') word.pop_back();
    kept.push_back(word);
  }
  return kept;
}

// The payment service a counterparty names, as the list writes it; empty
// for none.
std::string paymentServiceOf(std::string_view upperCounterparty) {
  // The list is text with one name to a line; blank lines and those starting with '#' are left
  // out, and the trim takes off the '\r' of CR LF ends.
  static const std::vector<std::string> services = [] {
    std::vector<std::string> names;
    std::string_view rest = kPaymentServicesText;
    while (!rest.empty()) {
      const size_t end = std::min(rest.find('\n'), rest.size());
      const std::string_view line = trimBlanks(rest.substr(0, end), " \t\r");
      if (!line.empty() && line[0] != '#') names.emplace_back(line);
      // Steps over the '\n' too, but no further than the end, since remove_prefix past the size is
      // undefined.
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return names;
  }();
  // A name may stand anywhere in the counterparty, and the first match in list order wins. The
  // argument must already be upper case; only the names are raised here.
  for (const std::string& name : services)
    if (upperCounterparty.find(upper(name)) != std::string_view::npos) return name;
  return {};
}

}  // namespace

std::string toCp437(std::string_view utf8) {
  // Control characters are single bytes in UTF-8: blanks before the code
  // page, so that one never reaches a booking text.
  std::string text(utf8);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return utf8ToCp437(text, '?', transliterateToCp437);
}

namespace {

std::string bookingTextOfCp437(std::string_view cp437) {
  std::string text;
  for (char c : sanitizeText(std::string(cp437))) {
    if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
    text += c;
  }
  // A '#' at either end would mark the booking as a transfer.
  auto edges = [&] { text = std::string(trimBlanks(text, "# ")); };
  // Trimming before the cut keeps edge marks from using up the 29 places. Trimming again after it
  // is needed because the cut can leave a blank or '#' last: with a blank at place 29 the text
  // ends up 28 long.
  edges();
  // One byte is one character in code page 437, so the cut cannot split one.
  if (text.size() > kImportTextLength) text.resize(kImportTextLength);
  edges();
  return text;
}

}  // namespace

std::string bookingTextOf(std::string_view utf8) {
  return bookingTextOfCp437(toCp437(utf8));
}

LineText statementLineText(std::string_view counterpartyUtf8, std::string_view purposeUtf8) {
  const std::string party = withoutLegalForm(toCp437(counterpartyUtf8));
  const std::string purpose = toCp437(purposeUtf8);
  const std::string service = paymentServiceOf(upper(party));
  std::set<std::string> said;
  // Without these keys the purpose would repeat the name: "Muster GmbH" with "Miete Mai Muster"
  // joins to "Muster Miete Mai".
  for (const std::string& w : wordsOf(party)) said.insert(wordKey(w));
  std::vector<std::string> words = meaningfulWords(purpose, said);
  LineText out;
  // If the list names PayPal, "PayPal Europe S.a.r.l. et Cie S.C.A." with
  // "1040476658521/PP.6079.PP/. Shop Ihr Einkauf bei Shop" leaves the one word "Shop" and gives
  // "Shop PayPal". When the purpose leaves no word, the service is treated like an ordinary
  // counterparty.
  if (!service.empty() && !words.empty()) {
    out.lead = words.front();
    words.push_back(service);
  } else {
    out.lead = party;
    if (!party.empty()) words.insert(words.begin(), party);
  }
  // The cut falls on the end, so a long name costs purpose words first, and with a service the
  // service's name.
  out.text = bookingTextOfCp437(joined(words));
  return out;
}

}  // namespace ksd
