#include "print/printer_profile_reader.hpp"

#include <limits>
#include <optional>
#include <string>

#include "model/integer_text.hpp"
#include "model/numeric_value.hpp"
#include "model/text_blanks.hpp"
#include "print/line_types.hpp"

namespace ksd {
namespace {

constexpr char kEndOfFileMark = 26;  // Ctrl-Z, which DOS editors put at the end

constexpr std::string_view kFieldBlanks = " \t";

bool isBlank(char c) {
  return kFieldBlanks.find(c) != std::string_view::npos;
}
bool isLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// Splits the profile into its fields. Line ends between fields count as
// separators, so empty lines give no empty fields. A profile is edited by
// hand: a quote left open ends at the line's end and what follows a closing
// quote is dropped, where the hand-over file's reader stops and the account
// file's scanner reports a damaged line.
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
    std::string field(withoutTrailingBlanks(rest_.substr(0, end), kFieldBlanks));
    rest_.remove_prefix(end);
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
  text = trimBlanks(text, kFieldBlanks);
  const bool negative = text.starts_with('-');
  const std::string_view digits = text.substr(negative || text.starts_with('+') ? 1 : 0);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  if (const auto value = parseInteger<long>(text, {.plusSign = true})) return value;
  return negative ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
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
