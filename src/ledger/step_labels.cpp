/*
 * Builds the label of an undo step from the parts that the line has.
 */
#include "ledger/step_labels.hpp"

#include "model/text_blanks.hpp"
#include "ui/toolkit.hpp"

namespace ksd {

std::string lineLabel(const RunState& state, std::string_view what, int number,
                      const EntrySlot& line) {
  std::string label(what);
  if (number > 0) label += " Nr. " + std::to_string(number);
  if (!line.text.empty()) label += "  " + line.text;
  if (line.amount != 0) {
    label += "  ";
    // Leading blanks of the amount go, so exactly two blanks separate it from the text.
    label += withoutLeadingBlanks(amountText(state, line.amount));
  }
  return label;
}

}  // namespace ksd
