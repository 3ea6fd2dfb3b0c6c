#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keys.hpp"
#include "ui/run.hpp"

namespace ksd {

// The drawing helpers and inputs every screen shares. All texts passed in and
// returned are code page 437; colours are logical colours.

// Blanks rows first..25 over the full width in background 7.
void clearRows(Run& run, int first);

// Row 25 from column 82 - 2n in foreground 15 on the current background:
// n = 2 up/down arrows, 3 left/right arrows, 4 all four.
void showArrowHint(Run& run, int n);

// Moves an account selection by cursor left (-1) or right (+1) with a click,
// wrapping from the last account to 0 and back.
int stepSelection(Run& run, Key key, int index);

// The numbered list of all accounts (0..lastAccountIndex) in a frame from
// row 7, columns 20..61.
void accountListBox(Run& run);

// amount / amountScale in amountFormat: right-aligned in ten positions, a
// minus sign directly before the first digit. A value too wide for the ten
// positions is given in full (never cut), so it is longer than ten.
std::string amountText(const RunState& state, int64_t amount);
// Prints amountText in the current colours so that its last character stays
// in column col + 9: a too-wide value starts further left (clipped at
// column 1).
void showAmount(Run& run, int row, int col, int64_t amount);

// The clean-up of every typed text: each pass turns the first comma into a
// point and the first double quote into an apostrophe, until a pass finds no
// double quote. Only the first comma of a text without quotes changes.
std::string sanitizeText(std::string_view text);

// Gives a longer text that begins with the typed one (ignoring case), or an
// empty text.
using TextCompletion = std::function<std::string(std::string_view typed)>;

// From this many typed characters on, the editor offers a completion.
inline constexpr size_t kMinTypedForSuggestion = 2;

// The 29-character booking-text editor at row/col: ENTER ends, backspace and
// cursor left delete the last character, Del empties the field, ESC, tab and
// extended keys type a blank, a 30th character is refused. With `complete`,
// once the user has typed and the field holds at least two characters, the
// rest of the offered text stands dim after the cursor block and tab takes
// it into the field; ENTER still gives only the text in the field.
std::string textLineEditor(Run& run, int row, int col, std::string initial,
                           const TextCompletion& complete = {});

// Directs both drawing and display to text page 0 or 1.
void selectTextPage(Run& run, int page);

// The standard line input: prints prompt at row/col in the current colours,
// then reads a line after it and returns it without the ENTER (empty allowed).
// Only printable characters are taken (code >= 32, not 127); control and
// extended keys are ignored, so no stored text gets a line break. Backspace
// deletes. The line ends at maxLength characters or column 80, whichever comes
// first (maxLength 0: column 80).
std::string lineInput(Run& run, std::string_view prompt, int row, int col, int maxLength = 0);
// The same, but ESC gives up: nullopt.
std::optional<std::string> lineInputOrEscape(Run& run, std::string_view prompt, int row, int col,
                                             int maxLength = 0);

// The standard number input: prints prompt (and "? " when questionMark) at
// row/col and reads a whole number in -32768..32767. An empty entry gives 0;
// anything else that is not such a number beeps and is asked again.
int numberInput(Run& run, std::string_view prompt, int row, int col, bool questionMark = false);

}  // namespace ksd
