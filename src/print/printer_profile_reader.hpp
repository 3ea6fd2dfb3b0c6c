#pragma once
#include <string_view>

#include "model/printer_profile.hpp"

namespace ksd {

// Why a profile could not be read. Each has the run-time error number the
// same fault raises when the profile is read at start-up.
enum class ProfileDamage {
  None,
  EndsEarly,       // the file ends before the 20th sequence is complete (62)
  NotANumber,      // a byte field is not a whole number (13)
  ByteOutOfRange,  // a byte value above 255 (5)
};

int errorNumberOf(ProfileDamage damage);

struct ProfileReading {
  PrinterProfile profile;
  ProfileDamage damage = ProfileDamage::None;
  bool ok() const { return damage == ProfileDamage::None; }
};

// Reads the bytes of a printer profile: an ignored title, the printer name,
// twenty sequences (an ignored label, then byte values ended by a negative
// number), then optionally a field whose last two characters give the line
// type and up to five line characters. Fields are separated by commas or line
// ends; leading blanks are skipped; a field in double quotes may hold commas
// and blanks. A file that ends before the line type keeps previousLineType;
// line characters missing at the end are those of line type 0.
ProfileReading readPrinterProfile(std::string_view bytes, int previousLineType);

}  // namespace ksd
