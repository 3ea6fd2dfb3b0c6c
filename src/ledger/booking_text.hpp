#pragma once
#include <string>
#include <string_view>

#include "model/booking_text_index.hpp"
#include "ui/run.hpp"

namespace ksd {

// The booking-text field on row 24, preset in the editor so that ENTER takes
// it. A text ended with "#" comes back as "# " and the text: the transfer
// marker. Echoed on row 23 at column 15. With the account's texts, the field
// offers the latest earlier one that begins with what is typed.
std::string enterBookingText(Run& run, bool showLinkHint, std::string_view preset,
                             const BookingTextIndex* history = nullptr);

// The clean-up of a typed booking text: sanitizeText, and a trailing "#"
// turned into the leading transfer marker.
std::string finishBookingText(std::string_view typed);

}  // namespace ksd
