/*
 * Fills a fresh run state from the command line, the clock and the hand-over file, in an order
 * that matters. The hand-over supplies the default account count, which must be known before the
 * tables are dimensioned, and free memory is measured only after that.
 */
#include "app/start_up.hpp"

#include "app/handover_file.hpp"
#include "model/date.hpp"
#include "platform/memory.hpp"
#include "print/printer_profile_loader.hpp"
#include "ui/error_handler.hpp"
#include "ui/status_box.hpp"

namespace ksd {
namespace {

void takeDates(Run& run, const CommandLine& c, StartParameters& start) {
  const std::string today = dateText(run.platform.clock->today());
  RunState& s = run.state;
  s.workingDate = today;
  // A preview date that is no real date is ignored: the run works on today.
  if (c.preview && isCalendarDate(c.date)) {
    s.workingDate = c.date;
    s.previewMode = true;
    // A preview date isn't remembered, so a restart gets today's date instead.
    start.rememberedDate = today;
  } else {
    start.rememberedDate = isCalendarDate(c.date) ? c.date : today;
  }
}

// The state is changed only after the whole file has been read and parsed. A failure ends the run
// through FatalEnd.
void takeHandOver(Run& run) {
  HandOver h;
  if (!guarded(run, IoChannel::Disk, [&] {
        h = parseHandOver(run.platform.files->readFile(kHandOverFileName, kSettingsFileBytes));
      })) {
    throw FatalEnd{err::kInputPastEnd};
  }
  RunState& s = run.state;
  s.defaultAccountCount = h.defaultAccountCount;
  s.mainDirectory = h.mainDirectory;
  s.codingText = h.codingText;
  s.strongEncryption.on = h.strongEncryption;
  s.colorTable = h.colorTable;
  s.monthLengths = h.monthLengths;
  s.monthNames = h.monthNames;
}

}  // namespace

StartParameters startUp(Run& run, const CommandLine& c) {
  StartParameters start;
  RunState& s = run.state;
  takeDates(run, c, start);
  takeHandOver(run);
  s.dataDirectory = c.dataDirectory;
  s.accountCountSetting = c.accountCount(s.defaultAccountCount);
  s.dimensionTables();
  int64_t free = freeMemory(s);
  // Whole steps of 100: 91000 free gives 1000, 90999 gives 900, and anything below 27100 gives 0.
  s.bookingCapacityEstimate = free > 20000 ? 100 * ((free - 20000) / 7100) : 0;
  loadMainPrinterProfile(run);
  s.workingDateNumber = dateNumber(s.workingDate);
  s.lastAccessDate = s.workingDate;
  start.openAtOnce = c.openAtOnce();
  return start;
}

}  // namespace ksd
