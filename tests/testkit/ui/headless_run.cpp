/*
 * Builds a Platform from recording, scripted and temporary-folder devices and joins it with an
 * empty RunState, so that a test can drive the program and look at the outcome. The platform owns
 * the devices, while raw pointers kept beside it reach their recording and scripting calls. Some
 * queries read the current cells of the screen, others the screens recorded by the display.
 */
#include "testkit/ui/headless_run.hpp"

#include "model/date.hpp"
#include "model/integer_text.hpp"
#include "platform/cp437.hpp"
#include "testkit/model/run_states.hpp"

namespace ksd::test {

namespace {
// Reads by fixed position: "20.03.95" gives year 95 at 6, month 3 at 3 and day 20 at 0, in the
// order CalendarDay takes them.
CalendarDay parseDate(const std::string& d) {
  auto part = [&](size_t at) { return parseInteger(std::string_view(d).substr(at, 2)).value(); };
  return {fullYear(part(6)), part(3), part(0)};
}
}  // namespace

HeadlessRun::HeadlessRun(const std::string& keys, int accountCount, const std::string& today)
    : state_(emptyState(accountCount, today)), run_{platform_, state_} {
  // The raw pointer is taken before the move, which leaves the unique_ptr empty.
  auto display = std::make_unique<RecordingDisplay>();
  display_ = display.get();
  platform_.display = std::move(display);
  auto sound = std::make_unique<RecordingSound>();
  sound_ = sound.get();
  platform_.sound = std::move(sound);
  auto keyboard = std::make_unique<ActingKeyboard>(parseKeyScript(keys));
  keyboard_ = keyboard.get();
  platform_.keyboard = std::move(keyboard);
  platform_.clock = std::make_unique<FixedClock>(parseDate(today));
  platform_.files = std::make_unique<HostDosFiles>(dir_.path());
  platform_.printer = makePrinter("file:" + dir_.file("LPT1.PRN"));

  state_.dataDirectory = "C:\\";
  state_.mainDirectory = "C:\\";
}

void HeadlessRun::setKeys(const std::string& keys) {
  auto keyboard = std::make_unique<ActingKeyboard>(parseKeyScript(keys));
  // atKey() goes through this pointer, so actions for the new keys must be set after this call.
  keyboard_ = keyboard.get();
  platform_.keyboard = std::move(keyboard);
}

std::string HeadlessRun::row(int r) const {
  return rowText(platform_.screen.page(platform_.screen.drawPage()), r);
}

std::string HeadlessRun::shotRow(int r) const {
  return rowText(display_->last().page, r);
}

bool HeadlessRun::shown(const std::string& text, int r) const {
  for (const ScreenShot& shot : display_->shots()) {
    if (shot.graphics) continue;
    for (int row = r == 0 ? 1 : r; row <= (r == 0 ? kRows : r); ++row)
      if (rowText(shot.page, row).find(text) != std::string::npos) return true;
  }
  return false;
}

// n counts cells, not bytes: a character such as "▄" takes three bytes in the result.
std::string HeadlessRun::text(int r, int c, int n) const {
  std::string s;
  for (int i = 0; i < n; ++i) appendUtf8(s, cp437ToUnicode(platform_.screen.cell(r, c + i).ch));
  return s;
}

int HeadlessRun::fg(int r, int c) const {
  return platform_.screen.cell(r, c).fg;
}
int HeadlessRun::bg(int r, int c) const {
  return platform_.screen.cell(r, c).bg;
}
bool HeadlessRun::blink(int r, int c) const {
  return platform_.screen.cell(r, c).blink;
}

std::string HeadlessRun::printed() const {
  return dir_.exists("LPT1.PRN") ? dir_.read("LPT1.PRN") : "";
}

}  // namespace ksd::test
