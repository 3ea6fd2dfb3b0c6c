#include "app/file_session.hpp"

#include "ui/screen.hpp"
#include "ui/status_box.hpp"

namespace ksd {

RunOutcome runFileSession(Run& run, const CommandLine&, const StartParameters&) {
  setBackground(run, 7);
  clearScreen(run);
  drawStatusBox(run);
  waitKey(run);
  return {};
}

}  // namespace ksd
