#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/run_state.hpp"
#include "store/load_outcome.hpp"
#include "store/password_coding.hpp"

namespace ksd {

// The journal NAME.JRN keeps the tables of a session that is not saved yet,
// so that a dropped connection or a killed process loses nothing. It is one
// header line naming the file version the session started from, followed by
// the complete tables in the account-file layout (coded with the file's key
// when the file was coded):
//   "KSD-JOURNAL",size,checksum,dueBooked,content
// size and checksum are those of the account file's bytes as they were
// loaded (0 and 0 for a file that did not exist); dueBooked counts the due
// entries booked at opening, already part of the tables that follow; content
// is the checksum of those tables, so that a journal cut short or with a
// changed byte is never replayed.
//
// Later changes are appended as steps, each holding the tables of the
// accounts that changed, in the account-file layout of a file of just those
// accounts, behind a line of its own:
//   "KSD-STEP",length,checksum,lastAccountIndex,accounts,line
// length and checksum are those of the bytes that follow the line, accounts
// the digits of the accounts they are (in that order), line the checksum of
// the line up to its last comma. A step that was not
// written to its end is the last one (the process ended while writing it,
// before the screen of that key wait was shown) and is left out; any other
// damage refuses the whole journal.

// The checksum of the journal and of the file version it applies to.
uint64_t contentChecksum(std::string_view bytes);

// The account-file version a journal applies to.
struct JournalBase {
  uint64_t size = 0;
  uint64_t checksum = 0;
  int dueBooked = 0;

  // Same file version; dueBooked only informs.
  bool sameFileAs(const JournalBase& other) const {
    return size == other.size && checksum == other.checksum;
  }
};

// The base of a session that started from these bytes.
JournalBase journalBaseOf(std::string_view loadedBytes);

// A fingerprint of everything a save would write: names, counts, used slots
// and key texts; equal tables give equal fingerprints. It reads all of the
// tables: the journal keeper asks RunState::changeCount instead.
uint64_t tablesFingerprint(const RunState& state);

// The whole journal for the tables of a run. false when a slot's amount is
// beyond what the account file can carry (then no journal can be written).
bool formatJournal(const RunState& state, const JournalBase& base, const CodingKey* key,
                   std::string& out);

// A step appended to a journal: the tables of `accounts` (indexes into the
// run's accounts), whose lastAccountIndex is then the run's.
struct JournalStep {
  int lastAccountIndex = 0;
  std::vector<int> accounts;
  std::string_view accountFile;
};

// A step with the tables of these accounts. false as formatJournal.
bool formatJournalStep(const RunState& state, const std::vector<int>& accounts,
                       const CodingKey* key, std::string& out);

// The parts of a journal's bytes; nullopt when the header line is not ours
// or the tables or a step fail their checksum.
struct JournalContent {
  JournalBase base;
  std::string_view accountFile;
  std::vector<JournalStep> steps;
};
std::optional<JournalContent> parseJournal(std::string_view bytes);

// Puts the tables held in a journal's account-file part into `state`. The
// state changes only when the whole part reads as sound (Loaded); a coded
// part needs the key its file was opened with.
LoadOutcome replayJournal(std::string_view accountFile, RunState& state, const CodingKey* key);
// The same for the tables and then every step of a journal.
LoadOutcome replayJournal(const JournalContent& content, RunState& state, const CodingKey* key);

}  // namespace ksd
