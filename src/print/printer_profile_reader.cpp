#include "print/printer_profile_reader.hpp"

#include <optional>
#include <string>

#include "model/numeric_value.hpp"
#include "print/line_types.hpp"

namespace ksd {
namespace {

constexpr char kEndOfFileMark = 26;  // Ctrl-Z, which DOS editors put at the end

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}
bool isLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// Splits the profile into its fields. Line ends between fields count as
// separators, so empty lines give no empty fields.
class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes)
      : rest_(bytes.substr(0, bytes.find(kEndOfFileMark))) {}

  // The next field, or nothing when the file has ended.
  std::optional<std::string> next() {
    while (!rest_.empty() && (isBlank(rest_.front()) || isLineEnd(rest_.front())))
      rest_.remove_prefix(1);
    if (rest_.empty()) return std::nullopt;
    std::string field = rest_.front() == '"' ? takeQuoted() : takePlain();
    skipSeparator();
    return field;
  }

 private:
  std::string takeQuoted() {
    rest_.remove_prefix(1);
    size_t end = 0;
    while (end < rest_.size() && rest_[end] != '"' && !isLineEnd(rest_[end])) ++end;
    std::string field(rest_.substr(0, end));
    rest_.remove_prefix(end);
    if (!rest_.empty() && rest_.front() == '"') rest_.remove_prefix(1);
    // Anything between the closing quote and the separator is not part of it.
    while (!rest_.empty() && rest_.front() != ',' && !isLineEnd(rest_.front()))
      rest_.remove_prefix(1);
    return field;
  }

  std::string takePlain() {
    size_t end = 0;
    while (end < rest_.size() && rest_[end] != ',' && !isLineEnd(rest_[end])) ++end;
    std::string field(rest_.substr(0, end));
    rest_.remove_prefix(end);
    while (!field.empty() && isBlank(field.back())) field.pop_back();
    return field;
  }

  void skipSeparator() {
    if (rest_.empty()) return;
    if (rest_.front() == ',') {
      rest_.remove_prefix(1);
      return;
    }
    bool cr = rest_.front() == '\r';
    rest_.remove_prefix(1);
    if (cr && !rest_.empty() && rest_.front() == '\n') rest_.remove_prefix(1);
  }

  std::string_view rest_;
};

// A whole number with an optional sign; huge magnitudes saturate, which keeps
// their meaning (negative ends the sequence, positive is out of range).
std::optional<long> wholeNumber(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    if (value < 100000) value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// One control sequence: byte values up to the first negative number.
ProfileDamage readSequence(FieldReader& fields, std::string& sequence) {
  sequence.clear();
  for (;;) {
    auto field = fields.next();
    if (!field) return ProfileDamage::EndsEarly;
    auto value = wholeNumber(*field);
    if (!value) return ProfileDamage::NotANumber;
    if (*value < 0) break;
    if (*value > 255) return ProfileDamage::ByteOutOfRange;
    sequence += static_cast<char>(*value);
  }
  if (sequence == std::string(1, '\0')) sequence.clear();
  return ProfileDamage::None;
}

int lineTypeOfField(std::string_view field) {
  std::string_view lastTwo = field.size() > 2 ? field.substr(field.size() - 2) : field;
  return static_cast<int>(numericValue(lastTwo));
}

}  // namespace

int errorNumberOf(ProfileDamage damage) {
  switch (damage) {
    case ProfileDamage::EndsEarly:
      return 62;
    case ProfileDamage::NotANumber:
      return 13;
    case ProfileDamage::ByteOutOfRange:
      return 5;
    case ProfileDamage::None:
      break;
  }
  return 0;
}

ProfileReading readPrinterProfile(std::string_view bytes, int previousLineType) {
  ProfileReading reading;
  PrinterProfile& profile = reading.profile;
  FieldReader fields(bytes);
  auto title = fields.next();
  auto name = fields.next();
  if (!title || !name) {
    reading.damage = ProfileDamage::EndsEarly;
    return reading;
  }
  profile.printerName = *name;
  for (std::string& sequence : profile.controlSequences) {
    if (!fields.next()) {
      reading.damage = ProfileDamage::EndsEarly;
      return reading;
    }
    reading.damage = readSequence(fields, sequence);
    if (!reading.ok()) return reading;
  }
  auto lineTypeField = fields.next();
  profile.lineType = lineTypeField ? lineTypeOfField(*lineTypeField) : previousLineType;
  profile.lineCharacters = lineCharactersOf(0);
  for (std::string& character : profile.lineCharacters) {
    auto field = fields.next();
    if (!field) break;
    character = *field;
  }
  return reading;
}

}  // namespace ksd
