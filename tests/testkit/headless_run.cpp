/*
 * Builds a complete program run without screen, keyboard, sound or printer hardware, so that tests
 * can type keys and look at the result. The constructor fills the platform with recording or
 * scripted devices, all working in a temporary folder, and sets up the state with fixed settings.
 * HeadlessRun keeps plain pointers to some devices that the platform owns, and the small query
 * methods read the screen, the last recorded picture or the printer file through them.
 */
#include "testkit/headless_run.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/date.hpp"
#include "model/integer_text.hpp"
#include "model/run_state.hpp"
#include "platform/cp437.hpp"

namespace ksd::test {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ksd-test-XXXXXX").string();
  // mkdtemp writes the final name over the X characters, so it needs a writable buffer that ends
  // in a zero byte.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error code overload keeps a failed clean-up from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  // Binary mode keeps CR LF and other control bytes as they are, which the byte comparisons rely
  // on.
  std::ofstream out(file(name), std::ios::binary);
  out << bytes;
}

// A missing file reads as an empty string; use exists() where the difference matters.
std::string TempDir::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempDir::exists(const std::string& name) const {
  return std::filesystem::exists(file(name));
}

std::vector<std::string> TempDir::namesEndingIn(const std::string& suffix) const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    std::string name = entry.path().filename().string();
    if (name.size() >= suffix.size() && name.ends_with(suffix)) names.push_back(name);
  }
  // The directory is listed in no fixed order, so sorting keeps the result stable.
  std::sort(names.begin(), names.end());
  return names;
}

namespace {
// Takes the parts from fixed places, so "20.03.95" gives day 20, month 3 and the full year for 95.
// Single digits need their leading zero.
CalendarDate parseDate(const std::string& d) {
  auto part = [&](size_t at) { return parseInteger(std::string_view(d).substr(at, 2)).value(); };
  return {part(0), part(3), fullYear(part(6))};
}
}  // namespace

HeadlessRun::HeadlessRun(const std::string& keys, int accountCount, const std::string& today)
    : run_{platform_, state_} {
  auto display = std::make_unique<RecordingDisplay>();
  // The plain pointer is taken before the move, since the unique_ptr is empty afterwards. Sound
  // and keyboard are handled the same way.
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

  state_.workingDate = today;
  state_.lastAccessDate = today;
  state_.accountCountSetting = accountCount;
  state_.defaultAccountCount = 3;
  state_.dataDirectory = "C:\\";
  state_.mainDirectory = "C:\\";
  state_.codingText = "TESTCODINGTXT";
  state_.colorTable = standardColorTable();
  state_.monthLengths = standardMonthLengths();
  state_.monthNames = standardMonthNames();
  // Sizes the tables from the settings, so the account count has to be set before this call.
  state_.dimensionTables();
  state_.workingDateNumber = dateNumber(today);
}

KeyboardInput ActingKeyboard::readInput() {
  // Counts each read, with or without an action. An action registered for a read runs before its
  // key is handed out, so it sees the program waiting for that key.
  auto action = actions_.find(read_++);
  if (action != actions_.end()) action->second();
  return ScriptKeyboard::readInput();
}

// Replaces the whole keyboard: unread keys and registered actions of the old one are lost, and
// reads are counted afresh.
void HeadlessRun::setKeys(const std::string& keys) {
  auto keyboard = std::make_unique<ActingKeyboard>(parseKeyScript(keys));
  keyboard_ = keyboard.get();
  platform_.keyboard = std::move(keyboard);
}

// Reads the page now being drawn on, while shotRow() reads the last picture the display was given;
// the two can differ.
std::string HeadlessRun::row(int r) const {
  return rowText(platform_.screen.page(platform_.screen.drawPage()), r);
}

std::string HeadlessRun::shotRow(int r) const {
  return rowText(display_->last().page, r);
}

// n counts screen cells, not bytes: an umlaut is one cell but two bytes in the UTF-8 result.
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
  // The printer file may not exist if nothing was printed, which counts as empty output.
  return dir_.exists("LPT1.PRN") ? dir_.read("LPT1.PRN") : "";
}

}  // namespace ksd::test
