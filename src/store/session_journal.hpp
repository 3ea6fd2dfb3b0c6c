#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/run_state.hpp"
#include "store/journal_record.hpp"
#include "store/load_outcome.hpp"
#include "store/password_coding.hpp"

namespace ksd {

// The journal NAME.JRN keeps the tables of a session that is not saved yet,
// so that a dropped connection or a killed process loses nothing. It is a
// row of records (see journal_record.hpp). The first holds the complete
// tables in the account-file layout (coded with the file's key when the file
// was coded), and names the file version the session started from:
//   "KSD-JOURNAL2",size,checksum,dueBooked,...
// size and checksum are those of the account file's bytes as they were
// loaded (0 and 0 for a file that did not exist); dueBooked counts the due
// entries booked at opening, already part of the tables.
//
// Later changes follow as steps, each with what changed in the accounts
// that changed: an account file of just those accounts, in which an
// account that changed only in part holds its name, its carry-forward, its
// standing list when that changed (else none) and, as its ledger, only the
// changed lines. Where those lines go is in the step's fields:
//   "KSD-STEP",lastAccountIndex,keyTexts,
//              {account,folded,unfolded,from,to,lastSlot,standing}...
// folded lines leave the front of the ledger first (a fold into the
// carry-forward), then the lines move down by unfolded slots for as many
// lines written first (an undone fold); from..to are the slot numbers of
// the other lines written (those beyond lastSlot are emptied), from 0 for an
// account written whole; keyTexts 1 when the step holds the key texts of its
// accounts; standing 1 when it holds the standing list.
//
// A step that was not written to its end is the last one (the process ended
// while writing it, before the screen of that key wait was shown) and is
// left out; any other damage refuses the whole journal, and so does a step
// that does not fit the tables before it.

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

// A step with what changed in `accounts` (indexes into the run's accounts),
// as their Account::changedSlots tell. false as formatJournal.
bool formatJournalStep(const RunState& state, const std::vector<int>& accounts,
                       const CodingKey* key, std::string& out);

// Where a step's lines of one account go.
struct StepPlace {
  int account = 0;
  int folded = 0;
  int unfolded = 0;
  int from = 0;  // 0: the account whole
  int to = 0;
  int lastSlot = 0;
  bool standing = false;
};

struct JournalStep {
  int lastAccountIndex = 0;
  bool keyTexts = false;
  std::vector<StepPlace> places;  // in the order of the step's accounts
  std::string_view accountFile;
};

// The parts of a journal's bytes; nullopt when the first record is not ours
// or a record fails its checksum.
struct JournalContent {
  JournalBase base;
  std::string_view accountFile;
  std::vector<JournalStep> steps;
};
std::optional<JournalContent> parseJournal(std::string_view bytes);

// A journal the program wrote before its steps held lines: never replayed.
bool isOlderJournal(std::string_view bytes);

// Puts the tables held in a journal's account-file part into `state`. The
// state changes only when the whole part reads as sound (Loaded); a coded
// part needs the key its file was opened with.
LoadOutcome replayJournal(std::string_view accountFile, RunState& state, const CodingKey* key);
// The same for the tables and then every step of a journal.
LoadOutcome replayJournal(const JournalContent& content, RunState& state, const CodingKey* key);

}  // namespace ksd
