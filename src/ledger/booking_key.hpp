#pragma once
#include <string>
#include <string_view>

#include "ui/run.hpp"

namespace ksd {

// The booking-key field on `row`: a letter A..Z (either case) or "-"; F1
// picks from the key texts; every other key gives defaultKey. Echoes the key
// on the row above at column 45.
std::string enterBookingKey(Run& run, int row, int account, std::string_view defaultKey);

// The repetitions field on `row`: 0, 1, 2, 3, 4, 6 or 12 per year, "#" ends
// it and adds the marker. Returns the key field, e.g. "A12", "A 6", "A",
// "A 1#", echoed on the row above at column 45.
std::string enterRepetitions(Run& run, int row, std::string_view key);

// The key field for a key and a repetition count (0 = none).
std::string keyFieldFor(std::string_view key, int repetitions, bool marker);

}  // namespace ksd
