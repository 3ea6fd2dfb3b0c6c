#include "app/program.hpp"

#include "app/command_line.hpp"
#include "app/file_session.hpp"
#include "app/start_up.hpp"
#include "ui/error_handler.hpp"

namespace ksd {

RunOutcome runProgram(const std::string& commandLine, Platform& platform) {
  auto c = parseCommandLine(commandLine);
  if (!c) return {};  // too short: end silently
  RunState state;
  Run run{platform, state};
  bool started = false;
  try {
    StartParameters start = startUp(run, *c);
    started = true;
    return runFileSession(run, *c, start);
  } catch (const FatalEnd& e) {
    RunOutcome end;
    end.exitStatus = 1;
    // Settings too large to be read end the start-up like damaged ones.
    if (e.number == err::kInputPastEnd || e.number == 13 ||
        (!started && e.number == err::kOutOfMemory))
      end.message =
          "sind KSD.TMP oder KSD-PRT.INI beschädigt, schreibt 'kassando --reset-settings' sie neu";
    return end;
  }
}

}  // namespace ksd
