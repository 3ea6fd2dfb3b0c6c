/*
 * Asks for one amount, repeating until it is below the limit, and echoes it on the entry line
 * before returning it with its sign.
 */
#include "ledger/amount_input.hpp"

#include "model/amount.hpp"
#include "platform/cp437.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {}  // namespace

int64_t enterAmount(Run& run, int row, int col) {
  for (;;) {
    setColor(run, 11, 0);
    printAt(run, row, 1, std::string(80, ' '));
    printAt(run, row, 5, cp("Betrag   ( Ausgaben = -xx.xx )   "));
    std::string text = sanitizeText(lineInput(run, "", row, col));
    AmountInput input = parseAmount(text, run.state.amountScale);
    if (input.tooLarge) {
      showMessageBox(run, Box::NumberTooLarge);
      continue;
    }
    // The column tells the sign: debits stand further right, in red.
    bool debit = input.amount < 0;
    setColor(run, debit ? 4 : 0, 7);
    // The sign is dropped for display because the column carries it: -12.50 appears as 12.50 at
    // column 60, while zero goes to column 49.
    showAmount(run, 23, debit ? 60 : 49, debit ? -input.amount : input.amount);
    return input.amount;
  }
}

}  // namespace ksd
