/*
 * Shows why a file cannot be written and waits until the user picks the preview or goes back. The
 * box has the same six lines in both cases; only the heading and the reason depend on whether
 * another session holds the lock.
 */
#include "app/locked_file_dialog.hpp"

#include <string>

#include "platform/cp437.hpp"
#include "store/account_file_lock.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"

namespace ksd {
namespace {

constexpr int kBoxTop = 9;
constexpr size_t kLineRoom = 38;

// Cuts a line to the box width, since host and file names can be longer.
std::string fitted(std::string line) {
  if (line.size() > kLineRoom) line.resize(kLineRoom);
  return line;
}

std::string holderLine(const LockHolder& holder) {
  std::string line = "von Prozess " + std::to_string(holder.pid);
  if (!holder.host.empty()) line += " auf " + holder.host;
  return fitted(cp(line));
}

}  // namespace

bool lockedFileDialog(Run& run, const FileLock& lock, const std::string& lockName) {
  MessageBoxDef box{Box::Unlisted, 13, 4, kBoxTop, {}, BoxWait::none()};
  const bool held = lock.heldByOther();
  box.lines = {
      {held ? cp("Datei wird bereits bearbeitet") : cp("Sperrdatei nicht nutzbar:"), 11},
      {"", 0},
      {held ? holderLine(lock.holder()) : fitted(lockName + " " + lockProblemText(lock.problem())),
       14},
      {"", 0},
      {cp("> ENTER < = nur ansehen       "), 10},
      {cp("> ESC <   = zurück zur Auswahl"), 10}};
  showMessageBox(run, box);
  // Other keys are ignored, so the answer is always a deliberate one.
  for (;;) {
    const Key& k = waitKey(run);
    if (k == key::enter() || k == key::esc()) {
      const bool preview = k == key::enter();
      setColor(run, 7, 7);
      // Blanks rows 9 to 16, columns 20 to 61, where the box stood, before the caller goes on.
      for (int row = kBoxTop; row <= kBoxTop + 7; ++row)
        printAt(run, row, 20, std::string(42, ' '));
      return preview;
    }
  }
}

}  // namespace ksd
