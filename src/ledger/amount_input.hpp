#pragma once
#include <cstdint>

#include "ui/run.hpp"

namespace ksd {

// The amount field: the prompt on `row`, input at `col`. A value at or above
// the input limit shows the number-too-large box and is asked again. Echoes |amount| on row 23
// (column 60 in red for a debit, column 49 otherwise) and returns the amount
// in units of 1/amountScale; 0 for an empty entry.
int64_t enterAmount(Run& run, int row, int col);

}  // namespace ksd
