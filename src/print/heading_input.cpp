#include "print/heading_input.hpp"

#include <algorithm>

#include "platform/cp437.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {

std::string headingInput(Run& run) {
  setColor(run, 14, 0);
  printAt(run, 25, 1, std::string(80, ' '));
  printAt(run, 25, 2,
          cp("Überschrift / lfd. Nr ( max. 35 Zeichen )  ") + std::string(kHeadingLength, '*'));
  setForeground(run, 12);
  std::string heading = lineInput(run, "", 25, 45);
  if (heading.size() > kHeadingLength) heading.resize(kHeadingLength);
  heading = sanitizeText(heading);
  // sanitizeText turns only the first comma into a point; a printed heading
  // holds none at all.
  std::replace(heading.begin(), heading.end(), ',', '.');
  return heading;
}

}  // namespace ksd
