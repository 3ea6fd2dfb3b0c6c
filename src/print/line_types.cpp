/*
 * Holds the characters of each line type in the order double line, its crossing, single line, its
 * crossing, bar.
 */
#include "print/line_types.hpp"

#include "platform/cp437.hpp"

namespace ksd {

std::array<std::string, 5> lineCharactersOf(int lineType) {
  switch (lineType) {
    case 1:
      return {"=", "=", "-", "-", " "};
    case 2:
      return {" ", " ", " ", " ", " "};
    default:
      return {cp("═"), cp("╪"), cp("─"), cp("┼"), cp("│")};
  }
}

}  // namespace ksd
