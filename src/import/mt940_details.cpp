#include "import/mt940_details.hpp"

#include <array>
#include <string_view>

#include "model/integer_text.hpp"

namespace ksd {
namespace {

// The SEPA tags of a German purpose: "SVWZ+" is the purpose, the others are
// references.
constexpr std::array<std::string_view, 12> kSepaTags = {"EREF+", "KREF+", "MREF+", "CRED+",
                                                        "DEBT+", "SVWZ+", "ABWA+", "ABWE+",
                                                        "IBAN+", "BIC+",  "COAM+", "OAMT+"};

// Where the next SEPA tag starts at or after `from`, and its length.
std::pair<size_t, size_t> nextTag(const std::string& text, size_t from) {
  std::pair<size_t, size_t> best{std::string::npos, 0};
  for (std::string_view tag : kSepaTags) {
    const size_t at = text.find(tag, from);
    if (at < best.first) best = {at, tag.size()};
  }
  return best;
}

// The purpose of a German text: the "SVWZ+" part where tags are used, else
// the text before the first tag.
std::string sepaPurpose(const std::string& text) {
  auto [at, length] = nextTag(text, 0);
  if (at == std::string::npos) return text;
  std::string untagged = text.substr(0, at);
  while (at != std::string::npos) {
    const auto [next, nextLength] = nextTag(text, at + length);
    if (text.compare(at, length, "SVWZ+") == 0)
      return text.substr(at + length, next == std::string::npos ? next : next - at - length);
    at = next;
    length = nextLength;
  }
  return untagged;
}

// ?20..?29 and ?60..?63 hold the purpose, ?32 and ?33 the name; Triodos
// writes '>' for '?'.
void germanDetails(const std::string& v, StatementLine& line) {
  const char mark = v[3];
  std::string purpose, name;
  for (size_t at = v.find(mark); at != std::string::npos;) {
    const size_t next = v.find(mark, at + 1);
    const std::string sub =
        v.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    at = next;
    if (sub.size() < 2) continue;
    const int code = parseInteger(sub.substr(0, 2),
                                  {.leadingSpace = true, .plusSign = true, .trailingText = true})
                         .value_or(0);
    const std::string value = sub.substr(2);
    if ((code >= 20 && code <= 29) || (code >= 60 && code <= 63)) purpose += value;
    if (code == 32 || code == 33) name += value;
  }
  line.purpose = sepaPurpose(purpose);
  line.counterparty = name;
}

// The keys of the Dutch structure "/KEY/value/KEY/value".
constexpr std::array<std::string_view, 20> kDutchKeys = {
    "TRTP", "NAME", "REMI", "EREF", "IBAN", "BIC",  "CSID",    "MARF",      "ORDP", "BENM",
    "ADDR", "ULTC", "ULTD", "PURP", "RTRN", "ISDT", "CDTRREF", "CDTRREFTP", "SVCL", "ID"};

bool isDutchKey(std::string_view word) {
  for (std::string_view key : kDutchKeys)
    if (word == key) return true;
  return false;
}

// "/TRTP/SEPA OVERBOEKING/IBAN/NL12…/NAME/J JANSEN/REMI/Factuur 12/EREF/…"
bool dutchDetails(const std::string& v, StatementLine& line) {
  if (v.empty() || v[0] != '/') return false;
  std::string key, name, remittance;
  bool any = false;
  size_t valueStart = 0;
  auto close = [&](size_t end) {
    std::string value = v.substr(valueStart, end - valueStart);
    if (key == "NAME" && name.empty()) name = value;
    if (key == "REMI") remittance += value;
  };
  for (size_t at = 0; at < v.size(); ++at) {
    if (v[at] != '/') continue;
    const size_t end = v.find('/', at + 1);
    if (end == std::string::npos) break;
    const std::string_view word(v.data() + at + 1, end - at - 1);
    if (!isDutchKey(word)) continue;
    if (any) close(at);
    key = word;
    any = true;
    valueStart = end + 1;
    at = end - 1;
  }
  if (!any) return false;
  close(v.size());
  // "USTD//Factuur 12/" and a closing slash are no part of the text.
  if (remittance.starts_with("USTD//")) remittance.erase(0, 6);
  while (!remittance.empty() && remittance.back() == '/') remittance.pop_back();
  while (!name.empty() && name.back() == '/') name.pop_back();
  line.counterparty = name;
  line.purpose = remittance;
  return true;
}

}  // namespace

void readMt940Details(const std::string& text, StatementLine& line) {
  if (text.size() >= 4 && (text[3] == '?' || text[3] == '>')) {
    germanDetails(text, line);
    return;
  }
  if (dutchDetails(text, line)) return;
  line.purpose = sepaPurpose(text);  // unstructured
}

}  // namespace ksd
