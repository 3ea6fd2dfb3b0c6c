#pragma once
#include <string>
#include <vector>

#include "app/default_files.hpp"
#include "app/handover_file.hpp"
#include "app/program.hpp"
#include "platform/cp437.hpp"
#include "testkit/model/run_states.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd::test {

// Whole runs of the program on the headless platform, restarts included, as
// the launcher loops: the main directory is drive C and holds KSD.TMP and the
// plain main printer profile.
// n cells of row r from column c of a recorded screen, as UTF-8.
inline std::string shotText(const ScreenShot& shot, int r, int c, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) appendUtf8(s, cp437ToUnicode(shot.page[r - 1][c - 1 + i].ch));
  return s;
}

class ProgramSession {
 public:
  explicit ProgramSession(const std::string& keys = "", int defaultAccountCount = 3)
      : h_(keys), defaultAccountCount_(defaultAccountCount) {
    h_.dir().write(kMainProfileName, plainPrinterProfileBytes());
    writeHandOver();
  }

  HeadlessRun& headless() { return h_; }
  const TempDir& dir() const { return h_.dir(); }
  void setKeys(const std::string& keys) { h_.setKeys(keys); }

  // Runs from a command line until the program ends or the keys run out.
  // The command line of every restart is kept.
  RunOutcome run(std::string commandLine = "020.03.95@` C:\\", int maxRuns = 20) {
    restarts.clear();
    ended = false;
    for (int i = 0; i < maxRuns; ++i) {
      RunOutcome outcome;
      try {
        outcome = runProgram(commandLine, h_.platform());
      } catch (const EndOfScript&) {
        return {};
      }
      if (!outcome.restart) {
        ended = true;
        return outcome;
      }
      restarts.push_back(outcome.commandLine);
      commandLine = outcome.commandLine;
    }
    return {};
  }

  // The row of the last screen shown (UTF-8).
  std::string shownRow(int r) { return rowText(h_.platform().screen.displayed(), r); }
  const std::vector<ScreenShot>& shots() { return h_.display().shots(); }
  // Whether a recorded text screen showed the text on row r (any row for 0).
  bool shown(const std::string& text, int r = 0) const { return h_.shown(text, r); }

  std::vector<std::string> restarts;
  bool ended = false;

 private:
  void writeHandOver() {
    h_.dir().write(kHandOverFileName,
                   handOverBytes(standardHandOver(defaultAccountCount_, test::kTestCodingText)));
  }

  HeadlessRun h_;
  int defaultAccountCount_;
};

}  // namespace ksd::test
