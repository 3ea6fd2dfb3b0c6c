/*
 * Returns the fixed text that codes account files by default.
 */
#include "app/coding_text.hpp"

namespace ksd {

std::string standardCodingText() {
  return "KASSANDO-1995";
}

}  // namespace ksd
