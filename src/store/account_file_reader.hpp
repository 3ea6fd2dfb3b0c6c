#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "model/run_state.hpp"
#include "store/file_progress.hpp"
#include "store/file_scanner.hpp"
#include "store/load_outcome.hpp"
#include "store/password_coding.hpp"

namespace ksd {

// More bytes than any account file the largest setting holds can have: every
// line of the most lines a setting allows at the longest coded line. A file
// beyond it is damaged and is refused before it is read.
uint64_t largestAccountFileBytes();

// Whether the tables take the texts of the entries: a reader that looks at
// everything else (the check of a file) leaves them out; they are read and
// checked all the same.
enum class BookingTexts { Kept, LeftOut };

struct FileHeader {
  std::string lastAccessDate;  // the first 8 characters of the date item
  int lastAccountIndex = 0;
  int32_t checkValue = 0;
  int layoutSlot = 50;  // where the carry-forward stood in the writer's layout
  bool coded() const { return checkValue > 0; }
};

// Reads one account file held in memory into the tables of a run. Every
// value is checked as it is read; a damaged file gives a Damaged outcome
// and never an out-of-range index. The bytes are only looked at.
class AccountFileReader {
 public:
  explicit AccountFileReader(std::string_view bytes);

  // Reads the header, sets lastAccessDate and lastAccountIndex, and refuses
  // a file with more accounts than the run holds.
  LoadOutcome readHeader(RunState& state);
  const FileHeader& header() const { return header_; }

  // A coded file opens with a key when the check number matches. Whatever
  // fails after that is damage with its line, never a wrong password: the
  // right password must not be refused for a damaged line.
  bool opensWith(const CodingKey& key) const;

  // Reads the accounts and key texts after readHeader. key: for coded files.
  // Only a Loaded outcome leaves data in the tables.
  LoadOutcome readAccounts(RunState& state, const CodingKey* key, FileProgress* progress,
                           BookingTexts texts = BookingTexts::Kept);

 private:
  struct AccountLine {
    std::string_view name, flag, lastSlot, standingCount;
  };
  struct EntryLine {
    std::string_view date, text, key, amount;
  };

  AccountLine nextAccountLine(FileScanner& in, KeyStream* keys);
  EntryLine nextEntryLine(FileScanner& in, KeyStream* keys);
  std::string_view nextKeyText(FileScanner& in, KeyStream* keys);
  void decodeNext(FileScanner& in, KeyStream& keys);

  FileScanner scanner_;
  FileHeader header_;
  std::string coded_, decoded_;  // reused for every coded line
  PlainLine plain_;
};

// The whole load without a screen: header, account count, password check,
// body. A coded file needs the password; a wrong or missing one gives
// WrongPassword.
LoadOutcome readAccountFile(std::string_view bytes, RunState& state, std::string_view password = {},
                            FileProgress* progress = nullptr,
                            BookingTexts texts = BookingTexts::Kept);

// Keys read from a file: "D 12" becomes "D12"; everything else stays.
void normaliseKey(std::string& key);

}  // namespace ksd
