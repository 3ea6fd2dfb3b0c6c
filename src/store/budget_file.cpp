/*
 * Turns monthly budgets into the text of a budget file and back, and moves that text to and from
 * disk in plain, coded or sealed form. Loading recognises the form from the bytes, undoes it if
 * the matching key was given, and hands the result to the parser; whatever fails on the way ends
 * as an unreadable book, not as an error. Saving first copies the present file to its dated name,
 * then formats, protects and replaces it. Amounts are whole numbers of the smallest unit
 * throughout, and zero means no budget.
 */
#include "store/budget_file.hpp"

#include <algorithm>
#include <vector>

#include "model/integer_text.hpp"
#include "platform/run_error.hpp"
#include "store/backup_files.hpp"
#include "store/sealed_records.hpp"

namespace ksd {
namespace {

// Far below what the file's 32-bit amounts hold, so that twelve months of
// every key still fit.
constexpr int64_t kLargestBudget = 99999999;

// With any scale but 1 there are two decimals, and the cents need their leading zero: 40005 gives
// "400" and "05", so "400.05"; without it the reader would refuse "400.5".
std::string amountWithDecimals(int64_t units, int amountScale) {
  if (amountScale == 1) return std::to_string(units);
  std::string cents = std::to_string(units % 100);
  if (cents.size() < 2) cents.insert(0, 1, '0');
  return std::to_string(units / 100) + "." + cents;
}

// Accepts only the shape the writer makes. At scale 100, "400.00" has its point at 3 and size 6,
// so exactly two decimals, and gives 400 * 100 + 0 = 40000. At scale 1 a point fails the digit
// test.
std::optional<int64_t> readAmount(std::string_view text, int amountScale) {
  std::string_view whole = text, cents;
  if (amountScale != 1) {
    const size_t point = text.find('.');
    if (point == std::string_view::npos || text.size() - point != 3) return std::nullopt;
    whole = text.substr(0, point);
    cents = text.substr(point + 1);
  }
  const auto digits = [](std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // Checking for digits first keeps out signs and blanks; at most nine digits before the point
  // keep the multiplication below far inside 64 bits.
  if (!digits(whole) || (amountScale != 1 && !digits(cents)) || whole.size() > 9)
    return std::nullopt;
  const std::optional<int64_t> w = parseInteger<int64_t>(whole);
  const std::optional<int64_t> c = cents.empty() ? 0 : parseInteger<int64_t>(cents);
  if (!w || !c) return std::nullopt;
  const int64_t units = *w * amountScale + *c;
  // Zero is refused because a row without a budget has no line at all.
  if (units <= 0 || units > kLargestBudget) return std::nullopt;
  return units;
}

constexpr std::string_view kCodedMagic = "KASSANDO CODED BUDGETS\r\n";
constexpr char kHexDigits[] = "0123456789ABCDEF";

std::optional<int> hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

std::optional<int> rowOfLetter(char c) {
  if (c == '-') return kNoKeyRow;
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return std::nullopt;
}

// The data directory must come with its separator at the end, since names are appended to it
// directly.
std::string folderOf(const std::string& dataDirectory) {
  return dataDirectory + kBackupFolder;
}

// The previous budget file under its dated name, and no more than the
// account file keeps of its own versions.
void keepDatedBudgets(DosFiles& files, const std::string& dataDirectory, const std::string& name) {
  const std::string path = budgetFilePath(dataDirectory, name);
  if (!files.exists(path)) return;
  const std::optional<std::string> stamp = files.modifiedAt(path);
  if (!stamp) return;
  files.makeFolder(folderOf(dataDirectory));
  const std::string prefix = folderOf(dataDirectory) + "\\" + name + "-";
  std::string target = prefix + *stamp + ".BUD";
  // The first version of a second has no count, so the next one is -2; counting goes on until a
  // name is free, and no earlier backup is overwritten.
  for (int n = 2; files.exists(target); ++n)
    target = prefix + *stamp + "-" + std::to_string(n) + ".BUD";
  files.duplicate(path, target);
  std::vector<std::string> kept = files.findFiles(prefix + "*.BUD");
  std::sort(kept.begin(), kept.end());
  // Adding on the left avoids an unsigned subtraction that would wrap with fewer than 20 backups.
  // With 22 names, indexes 0 and 1 go.
  for (size_t i = 0; i + kKeptBackups < kept.size(); ++i)
    files.remove(folderOf(dataDirectory) + "\\" + kept[i]);
}

}  // namespace

std::string formatBudgetFile(const Budgets& budgets, int amountScale) {
  std::string text;
  for (int row = 0; row < kKeyRows; ++row) {
    const int64_t b = budgets.monthly[static_cast<size_t>(row)];
    if (b == 0) continue;
    text += keyRowLetter(row);
    text += ' ' + amountWithDecimals(b, amountScale) + "\r\n";
  }
  return text;
}

// Empty input is valid and means no budgets. Blank lines are skipped, and the last line may lack
// its line end; one bad line rejects the whole text, so no partial budgets come back.
std::optional<Budgets> parseBudgetFile(std::string_view bytes, int amountScale) {
  Budgets budgets;
  std::array<bool, kKeyRows> seen{};
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::optional<int> row = rowOfLetter(line[0]);
    if (!row || line.size() < 3 || line[1] != ' ') return std::nullopt;
    const auto r = static_cast<size_t>(*row);
    const std::optional<int64_t> amount = readAmount(line.substr(2), amountScale);
    // A second line for a row is refused, not added or allowed to replace the first.
    if (!amount || seen[r]) return std::nullopt;
    seen[r] = true;
    budgets.monthly[r] = *amount;
  }
  return budgets;
}

bool isCodedBudgetText(std::string_view bytes) {
  return bytes.starts_with(kCodedMagic);
}

std::string codeBudgetText(const CodingKey& key, std::string_view text) {
  KeyStream keys(key);
  std::string coded;
  keys.codeLine(text, coded);
  std::string out(kCodedMagic);
  out += std::to_string(checkNumber(key)) + "\r\n";
  // The byte must be unsigned: a negative char would shift to a negative index. Byte 13 becomes
  // "0D".
  for (unsigned char c : coded) {
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 15];
  }
  return out + "\r\n";
}

std::optional<std::string> decodeBudgetText(const CodingKey& key, std::string_view bytes) {
  if (!isCodedBudgetText(bytes)) return std::nullopt;
  bytes.remove_prefix(kCodedMagic.size());
  const size_t checkEnd = bytes.find("\r\n");
  if (checkEnd == std::string_view::npos) return std::nullopt;
  const std::optional<int32_t> check = parseInteger<int32_t>(bytes.substr(0, checkEnd));
  // The check number is compared before decoding, since decoding with another key would give wrong
  // text instead of an error.
  if (!check || *check != checkNumber(key)) return std::nullopt;
  bytes.remove_prefix(checkEnd + 2);
  // The closing line end must be there, so a file cut at its end is refused even if an even number
  // of digits is left.
  if (!bytes.ends_with("\r\n")) return std::nullopt;
  bytes.remove_suffix(2);
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string coded;
  for (size_t i = 0; i < bytes.size(); i += 2) {
    const std::optional<int> high = hexValue(bytes[i]), low = hexValue(bytes[i + 1]);
    if (!high || !low) return std::nullopt;
    coded += static_cast<char>(*high * 16 + *low);
  }
  // Decoding needs a fresh key stream and the whole text as one run, just as it was coded.
  KeyStream keys(key);
  std::string text;
  keys.decodeLine(coded, text);
  return text;
}

std::string budgetFilePath(const std::string& dataDirectory, const std::string& name) {
  return dataDirectory + name + ".BUD";
}

BudgetBook loadBudgetFile(DosFiles& files, const std::string& dataDirectory,
                          const std::string& name, int amountScale, const StrongKey* strongKey,
                          const CodingKey* codingKey) {
  BudgetBook book;
  const std::string path = budgetFilePath(dataDirectory, name);
  try {
    if (!files.exists(path)) return book;
    std::string bytes = files.readFile(path, kSettingsFileBytes);
    // A strong file's budgets are sealed with its key, a coded file's coded
    // with it (or they are the plain ones of before).
    book.protectedOnDisk = isSealedFile(bytes) || isCodedBudgetText(bytes);
    if (strongKey && isSealedFile(bytes)) {
      OpenedRecords opened = openSealedRecords(*strongKey, SealedKind::Budget, bytes);
      // "?" is no key letter, so the parser refuses it and a failed opening takes the same path as
      // damaged lines. An empty string would instead pass as a file without budgets.
      bytes = opened.result == OpenedRecords::Result::Opened && !opened.lastCut
                  ? std::move(opened.payload)
                  : "?";
    } else if (codingKey && isCodedBudgetText(bytes)) {
      bytes = decodeBudgetText(*codingKey, bytes).value_or("?");
    }
    if (std::optional<Budgets> read = parseBudgetFile(bytes, amountScale)) {
      // Both copies start equal.
      book.amounts = book.stored = *read;
      return book;
    }
  } catch (const RunError&) {
  }
  book.unreadable = true;
  return book;
}

void saveBudgetFile(DosFiles& files, const std::string& dataDirectory, const std::string& name,
                    const Budgets& budgets, int amountScale, const StrongKey* strongKey,
                    const CodingKey* codingKey) {
  // Must come before the write, while the file still holds the version to keep. An error here
  // leaves that file in place and ends the save.
  keepDatedBudgets(files, dataDirectory, name);
  const std::string text = formatBudgetFile(budgets, amountScale);
  // The strong key wins if both are given.
  const std::string bytes = strongKey   ? sealSideFile(*strongKey, SealedKind::Budget, text)
                            : codingKey ? codeBudgetText(*codingKey, text)
                                        : text;
  writeFileAtomically(files, budgetFilePath(dataDirectory, name), bytes);
}

}  // namespace ksd
