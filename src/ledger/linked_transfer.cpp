/*
 * Asks which account takes the second half of a transfer. The account list is drawn once, then the
 * prompt repeats with a beep until the input is a usable number or the user gives up.
 */
#include "ledger/linked_transfer.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

#include "ledger/ledger_rows.hpp"
#include "model/integer_text.hpp"
#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

// A whole number with blanks around it; empty counts as 0.
std::optional<int> parseTarget(std::string_view text) {
  text = trimBlanks(text);
  if (text.empty()) return 0;
  // A '+' before the number is dropped, even before a '-'.
  if (text.starts_with('+')) text.remove_prefix(1);
  return parseInteger(text);
}

// Typed numbers start at 1 and indices at 0: for own account index 2, both 3 and -3 are refused.
bool isOtherAccount(const Run& run, int number, int ownAccount) {
  const int magnitude = std::abs(number);
  return magnitude <= run.state.lastAccountIndex + 1 && magnitude != ownAccount + 1;
}

void drawTargetPrompt(Run& run) {
  setColor(run, 10, 0);
  blankRow(run, 24);
  blankRow(run, 25);
  printAt(run, 25, 2,
          cp("Nr = Im Zielkonto werden Soll und Haben getauscht            -Nr = kein Tausch"));
  setForeground(run, 12);
}

}  // namespace

std::optional<TransferTarget> askTransferTarget(Run& run, int ownAccount) {
  accountListBox(run);
  for (;;) {
    drawTargetPrompt(run);
    const auto typed = lineInputOrEscape(run, cp("Verknüpfung mit Konto  Nr.  "), 24, 10);
    if (!typed) return std::nullopt;
    const auto number = parseTarget(*typed);
    if (number && *number == 0) return std::nullopt;
    if (number && isOtherAccount(run, *number, ownAccount)) {
      // The sign only selects the exchange: 4 gives index 3 with exchange, -4 gives index 3
      // without.
      return TransferTarget{std::abs(*number) - 1, *number > 0};
    }
    beep(run);
  }
}

}  // namespace ksd
