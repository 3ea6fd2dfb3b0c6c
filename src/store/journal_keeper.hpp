#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "store/journal_seal.hpp"
#include "store/password_coding.hpp"
#include "store/session_journal.hpp"
#include "ui/run.hpp"

namespace ksd {

// The session journal of one open file: offered back when the file is
// opened, written at every key wait where the tables changed, removed when
// the file was saved or deliberately left.
//
// The first change of an opening writes the complete tables (a new file in
// place of the old one); each later key wait with changes appends the lines
// that changed (Account::changedSlots), so that its cost follows the change
// and not the file, and syncs once before the program waits for the user. Writing at the
// key wait, in the account-file layout, keeps one writer for the layout and
// makes the journal exactly a state the user saw on the screen; a process
// that is ended while it waits for a key (a hang-up, SIGTERM, SIGKILL) has
// nothing left to write. The journal of a strong file is sealed record by
// record with the file's key (JournalSeal).
// Steps beyond a few times the tables would make the replay slow and the
// file large: then the tables are written whole again. So a journal is
// never larger than largestJournalBytes(), and one that is is not read.
inline constexpr uint64_t kStepsPerWhole = 8;
uint64_t largestJournalBytes();

class JournalKeeper : public KeyWaitWatcher {
 public:
  JournalKeeper(Run& run, const std::string& fileName, JournalBase base,
                std::optional<CodingKey> key, std::shared_ptr<const StrongKey> strongKey = {});
  ~JournalKeeper();  // unhooks from the run; the journal on disk stays
  JournalKeeper(const JournalKeeper&) = delete;
  JournalKeeper& operator=(const JournalKeeper&) = delete;

  enum class Recovery {
    None,          // no journal for the file
    Replayed,      // ENTER: the tables are those of the journal
    Dropped,       // ESC: kept as NAME.JRO
    OtherVersion,  // for another version of the file: kept as NAME.JRO, reported
    Unreadable,    // damaged: kept as NAME.JRO, reported
  };
  // Looks for NAME.JRN and offers it in a box: ENTER replays, ESC drops.
  Recovery offerRecovery();

  // From now on every key wait writes the journal when the tables changed.
  void arm(int dueBooked);
  // Writes the journal if the tables changed since it was last written, and
  // syncs it unless input is already waiting. A failed write (full disk)
  // keeps the previous journal and tries again at the next key wait.
  void update();
  void beforeKeyWait() override { update(); }
  // The file was saved or left on purpose: the journal goes; left without
  // saving, it is kept as NAME.JRO (renamed back to NAME.JRN, it is offered
  // again).
  void finish(bool saved);

  const std::string& path() const { return path_; }

 private:
  void keepAside();
  bool chooseReplay();

  Run& run_;
  std::string fileName_;
  std::string path_;      // NAME.JRN
  std::string keptPath_;  // NAME.JRO
  JournalBase base_;
  std::optional<CodingKey> key_;
  std::optional<JournalSeal> seal_;
  void writeWhole(uint64_t now);
  bool appendStep(uint64_t now);
  void syncSteps();
  // The journal on disk holds the tables: what changed is counted anew.
  void forgetChangedSlots();

  uint64_t written_ = 0;       // the state's change count the journal on disk holds
  bool failureShown_ = false;  // a failed write was said once; retries are quiet
  bool armed_ = false;
  // The journal on disk as this opening wrote it: the whole tables, then the
  // steps. 0: nothing written yet, or a step that failed: the next is whole.
  uint64_t wholeBytes_ = 0;
  uint64_t stepBytes_ = 0;
  bool stepsUnsynced_ = false;  // steps written, not yet synced
  std::string bytes_;           // reused for every write
};

}  // namespace ksd
