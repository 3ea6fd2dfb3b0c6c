#include "store/journal_keeper.hpp"

#include "store/account_file_reader.hpp"

#include <algorithm>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/run_error.hpp"
#include "store/file_messages.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr int kBoxTop = 9;
constexpr int kBoxFg = 13;
constexpr int kBoxBg = 4;

std::string frameRow(const char* left, const char* fill, const char* right) {
  std::string row = cp(left);
  const std::string piece = cp(fill);
  for (int i = 0; i < 40; ++i) row += piece;
  return row + cp(right);
}

// A red box in columns 20..61 like the numbered boxes, lines centred.
void drawRecoveryBox(Run& run) {
  struct Line {
    const char* text;
    int color;
  };
  const Line lines[] = {{"Ungesicherte Änderungen gefunden", 11},
                        {"", 0},
                        {"> ENTER < = wiederherstellen", 10},
                        {"> ESC <   = verwerfen       ", 10}};
  setColor(run, kBoxFg, kBoxBg);
  int row = kBoxTop;
  printAt(run, row, 20, frameRow("╔", "═", "╗"));
  const std::string inner = cp("║") + std::string(40, ' ') + cp("║");
  for (const Line& line : lines) {
    ++row;
    setForeground(run, kBoxFg);
    printAt(run, row, 20, inner);
    const std::string text = cp(line.text);
    setForeground(run, line.color);
    printAt(run, row, 41 - static_cast<int>(text.size()) / 2, text);
  }
  setForeground(run, kBoxFg);
  printAt(run, row + 1, 20, frameRow("╚", "═", "╝"));
  tone(run, 2500, 1);
  tone(run, 1500, 1);
}

void clearBox(Run& run) {
  setColor(run, 7, 7);
  for (int row = kBoxTop; row <= kBoxTop + 5; ++row) printAt(run, row, 20, std::string(42, ' '));
}

}  // namespace

JournalKeeper::JournalKeeper(Run& run, const std::string& fileName, JournalBase base,
                             std::optional<CodingKey> key,
                             std::shared_ptr<const StrongKey> strongKey)
    : run_(run),
      fileName_(fileName),
      path_(run.state.dataDirectory + fileName + ".JRN"),
      keptPath_(run.state.dataDirectory + fileName + ".JRO"),
      base_(base),
      key_(key) {
  if (strongKey) seal_.emplace(std::move(strongKey));
}

JournalKeeper::~JournalKeeper() {
  if (armed_ && run_.keyWaitWatcher == this) run_.keyWaitWatcher = nullptr;
  if (key_) key_->bytes.fill(0);
}

void JournalKeeper::keepAside() {
  try {
    run_.platform.files->rename(path_, keptPath_);
    run_.platform.files->syncFolderOf(path_);
  } catch (const RunError&) {
    // It stays as NAME.JRN and is offered again next time.
  }
}

bool JournalKeeper::chooseReplay() {
  clearRows(run_, 6);  // the load's progress line and the please-wait box are still there
  drawRecoveryBox(run_);
  for (;;) {
    Key k = waitKey(run_);
    if (k == key::enter() || k == key::esc()) {
      clearBox(run_);
      return k == key::enter();
    }
  }
}

JournalKeeper::Recovery JournalKeeper::offerRecovery() {
  std::string bytes;
  try {
    if (!run_.platform.files->exists(path_)) return Recovery::None;
    bytes = run_.platform.files->readFile(path_, largestJournalBytes());
  } catch (const FileTooLarge&) {
    keepAside();
    showFileMessage(run_, cp("Journal zu groß - als " + fileName_ + ".JRO behalten"));
    return Recovery::Unreadable;
  } catch (const RunError&) {
    return Recovery::None;
  }
  bool otherFile = false;
  if (seal_) {
    // A strong file's journal is sealed; anything else is not its journal.
    OpenedRecords opened = seal_->open(bytes);
    otherFile = opened.result == OpenedRecords::Result::OtherFile;
    bytes = opened.result == OpenedRecords::Result::Opened ? std::move(opened.payload) : "";
  }
  if (isOlderJournal(bytes)) {
    keepAside();
    showFileMessage(run_, cp("Journal einer älteren Version - als " + fileName_ +
                             ".JRO behalten, nicht geladen"));
    return Recovery::OtherVersion;
  }
  auto content = parseJournal(bytes);
  if (!content && !otherFile) {
    keepAside();
    showFileMessage(run_, cp("Journal beschädigt - als " + fileName_ + ".JRO behalten"));
    return Recovery::Unreadable;
  }
  if (otherFile || !content->base.sameFileAs(base_)) {
    keepAside();
    showFileMessage(run_, cp("Journal einer anderen Dateiversion - als " + fileName_ +
                             ".JRO behalten, nicht geladen"));
    return Recovery::OtherVersion;
  }
  // Only a journal that reads as sound is offered.
  RunState recovered = run_.state;
  if (!replayJournal(*content, recovered, key_ ? &*key_ : nullptr).loaded()) {
    keepAside();
    showFileMessage(run_, cp("Journal beschädigt - als " + fileName_ + ".JRO behalten"));
    return Recovery::Unreadable;
  }
  if (!chooseReplay()) {
    keepAside();
    return Recovery::Dropped;
  }
  run_.state = std::move(recovered);
  base_.dueBooked = content->base.dueBooked;
  return Recovery::Replayed;
}

void JournalKeeper::arm(int dueBooked) {
  base_.dueBooked = std::max(base_.dueBooked, dueBooked);
  // The journal on disk (if replayed) or the file plus its due entries,
  // which the next opening books again, already hold these tables.
  written_ = run_.state.changeCount;
  forgetChangedSlots();
  wholeBytes_ = stepBytes_ = 0;
  armed_ = true;
  run_.keyWaitWatcher = this;
}

uint64_t largestJournalBytes() {
  // The tables whole, the steps up to kStepsPerWhole times them and the
  // last step, which may be as large as the tables.
  return (kStepsPerWhole + 2) * largestAccountFileBytes();
}

void JournalKeeper::update() {
  const uint64_t now = run_.state.changeCount;
  if (now != written_) {
    if (wholeBytes_ == 0 || stepBytes_ >= kStepsPerWhole * wholeBytes_ || !appendStep(now))
      writeWhole(now);
  }
  // Before the program waits for the user, what the screen shows is on the
  // disk. Input that is already there (a script, the rest of a paste) is
  // answered at once: its steps are synced together at the next real wait.
  if (stepsUnsynced_ && !run_.platform.keyboard->inputWaiting()) syncSteps();
}

void JournalKeeper::syncSteps() {
  try {
    run_.platform.files->openToAppend(path_)->sync();
    stepsUnsynced_ = false;
  } catch (const RunError&) {
    // Tried again at the next wait; the next change writes the tables whole.
    wholeBytes_ = 0;
  }
}

void JournalKeeper::writeWhole(uint64_t now) {
  if (!formatJournal(run_.state, base_, key_ ? &*key_ : nullptr, bytes_)) return;
  if (seal_) seal_->sealWhole(bytes_);
  try {
    // The journal holds what the file holds: no wider permissions than the
    // file, and a coded or strong file's journal for its owner alone.
    const FileMode mode{run_.state.dataDirectory + fileName_ + ".KTO",
                        key_ || seal_ ? 0600u : 0777u};
    writeFileAtomically(*run_.platform.files, path_, bytes_, mode);
    if (seal_) seal_->wholeWritten();
    stepsUnsynced_ = false;
    written_ = now;
    forgetChangedSlots();
    wholeBytes_ = bytes_.size();
    stepBytes_ = 0;
    failureShown_ = false;
  } catch (const RunError& e) {
    // The previous journal stays whole; the next key wait tries again, quietly.
    if (failureShown_) return;
    failureShown_ = true;
    setColor(run_, 14, 4);
    printAt(run_, 25, 1, std::string(80, ' '));
    printAt(run_, 25, 3,
            cp("Journal nicht geschrieben (FEHLER  Nr. " + std::to_string(e.number()) +
               ") - neuer Versuch bei jeder Taste"));
  }
}

// False when the step could not be appended; the journal is then cut back to
// what it held, or left with a step that replay recognises as not written to
// its end.
bool JournalKeeper::appendStep(uint64_t now) {
  std::vector<int> changed;
  for (int i = 0; i < static_cast<int>(run_.state.accounts.size()); ++i)
    if (run_.state.account(i).changedAt > written_) changed.push_back(i);
  if (changed.empty()) {
    written_ = now;
    forgetChangedSlots();
    return true;
  }
  if (!formatJournalStep(run_.state, changed, key_ ? &*key_ : nullptr, bytes_)) return false;
  if (seal_) seal_->sealStep(bytes_);
  DosFiles& files = *run_.platform.files;
  try {
    auto out = files.openToAppend(path_);
    out->write(bytes_);
    out->close();
    if (seal_) seal_->stepWritten();
    stepsUnsynced_ = true;
    written_ = now;
    forgetChangedSlots();
    stepBytes_ += bytes_.size();
    return true;
  } catch (const RunError&) {
    try {
      files.truncate(path_, wholeBytes_ + stepBytes_);
    } catch (const RunError&) {
    }
    wholeBytes_ = 0;
    return false;
  }
}

void JournalKeeper::forgetChangedSlots() {
  for (Account& a : run_.state.accounts) a.changedSlots.clear();
}

void JournalKeeper::finish(bool saved) {
  if (armed_ && run_.keyWaitWatcher == this) run_.keyWaitWatcher = nullptr;
  armed_ = false;
  try {
    if (!run_.platform.files->exists(path_)) return;
    if (!saved) return keepAside();
    run_.platform.files->remove(path_);
    run_.platform.files->syncFolderOf(path_);
  } catch (const RunError&) {
    // A journal left behind is offered at the next opening and can be dropped.
  }
}

}  // namespace ksd
