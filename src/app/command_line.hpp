#pragma once
#include <optional>
#include <string>

namespace ksd {

// The start parameters a run receives on its command line: position 1 the
// preview flag, 2..9 a date, 10 the account-count letter, 11 the open-at-once
// letter, 12 a blank, 13.. the data directory.
struct CommandLine {
  bool preview = false;
  std::string date;  // tt.mm.jj as given (may be invalid)
  char accountLetter = '@';
  char openLetter = '`';
  std::string dataDirectory;

  // The account count the letter asks for: A = 1 .. J = 10; any other
  // letter means the default count.
  int accountCount(int defaultAccountCount) const;
  // The list position to open at once (1..), or 0 for the selection screen.
  int openAtOnce() const;
  std::string text() const;
};

// Nothing when the text is shorter than 14 characters (the run ends silently).
std::optional<CommandLine> parseCommandLine(const std::string& text);

// Letters for a restart.
char accountLetterFor(int accountCount);
char openLetterFor(int listPosition);  // 0 = show the selection screen

// True when the text is a real date tt.mm.jj of the two-digit-year window.
bool isCalendarDate(const std::string& date);

}  // namespace ksd
