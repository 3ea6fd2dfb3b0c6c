/*
 * Turns each screen shown into a numbered ScreenShot and passes it through record(), which can
 * write a text page as a PNG, append a JSON line and keep the shot in memory. The show functions
 * fill in the content and leave the number to record(). Text and graphics screens share one count,
 * so a picture's number is also the "n" of its JSON line.
 */
#include "platform/headless/recording_display.hpp"

#include <filesystem>
#include <stdexcept>

#include "platform/cp437.hpp"
#include "platform/headless/png_writer.hpp"
#include "platform/headless/text_screen_png.hpp"

namespace ksd {
namespace {

void appendJsonString(std::string& out, const std::string& utf8) {
  out += '"';
  for (char c : utf8) {
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  out += '"';
}

// Adds one member holding an array of kRows strings. It starts with a comma, so the object must
// already have a member. rowString gets rows counted from 1, which is why the callers index the
// page with r - 1.
template <class F>
void appendRows(std::string& out, const char* name, F rowString) {
  out += ",\"";
  out += name;
  out += "\":[";
  for (int r = 1; r <= kRows; ++r) {
    if (r > 1) out += ',';
    appendJsonString(out, rowString(r));
  }
  out += ']';
}

}  // namespace

std::string rowText(const Page& page, int row) {
  std::string s;
  for (const Cell& c : page[row - 1]) appendUtf8(s, cp437ToUnicode(c.ch));
  return s;
}

std::string screenJson(const ScreenShot& shot) {
  std::string out = "{\"n\":" + std::to_string(shot.number);
  if (shot.graphics) {
    out += ",\"mode\":\"graphics\"";
    if (!shot.pngPath.empty()) {
      out += ",\"png\":";
      appendJsonString(out, shot.pngPath);
    }
    return out + "}";
  }
  out += ",\"mode\":\"text\",\"cursor\":[" + std::to_string(shot.cursorRow) + "," +
         std::to_string(shot.cursorCol) + "]";
  static const char* hex = "0123456789abcdef";
  appendRows(out, "text", [&](int r) { return rowText(shot.page, r); });
  appendRows(out, "fg", [&](int r) {
    std::string s;
    // One hex digit per cell keeps string position and column in step: colour 12 is 'c'. The mask
    // keeps the index inside the sixteen digits.
    for (const Cell& c : shot.page[r - 1]) s += hex[c.fg & 15];
    return s;
  });
  appendRows(out, "bg", [&](int r) {
    std::string s;
    for (const Cell& c : shot.page[r - 1]) s += hex[c.bg & 15];
    return s;
  });
  appendRows(out, "blink", [&](int r) {
    std::string s;
    for (const Cell& c : shot.page[r - 1]) s += c.blink ? '1' : '0';
    return s;
  });
  if (shot.pause) out += ",\"pause\":" + std::to_string(*shot.pause);
  return out + "}";
}

RecordingDisplay::RecordingDisplay(std::string jsonPath, std::string graphicsDir,
                                   std::string textPngDir)
    : graphicsDir_(std::move(graphicsDir)), textPngDir_(std::move(textPngDir)) {
  if (!textPngDir_.empty()) {
    std::error_code ignored;  // an unusable folder shows at the first picture
    std::filesystem::create_directories(textPngDir_, ignored);
    // Loaded once here, so an unreadable font throws before any screen is recorded.
    ConsoleFontLoad load = loadConsoleFont(kDefaultFontDirectory);
    if (!load.font) throw std::runtime_error("Konsolenschrift nicht lesbar: " + load.error);
    textFont_ = std::move(load.font);
  }
  if (!jsonPath.empty()) {
    json_.reset(std::fopen(jsonPath.c_str(), "w"));
    if (!json_) throw std::runtime_error(jsonPath + " ist nicht schreibbar");
  }
}

RecordingDisplay::~RecordingDisplay() = default;

void RecordingDisplay::record(ScreenShot shot) {
  shot.number = ++count_;
  if (!shot.graphics && !textPngDir_.empty())
    writeTextPagePng(shot.page, textFont_.get(),
                     textPngDir_ + "/screen-" + std::to_string(shot.number) + ".png");
  if (json_) {
    std::string line = screenJson(shot);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), json_.get());
    // Flushed after each line, so the screens so far are in the file even if the run ends
    // abruptly.
    std::fflush(json_.get());
  }
  // Moved from last, because the steps above still read the shot.
  if (keepAll_) shots_.push_back(std::move(shot));
}

void RecordingDisplay::showForKey(const TextScreen& screen) {
  ScreenShot s;
  s.page = screen.displayed();
  s.cursorRow = screen.cursorRow();
  s.cursorCol = screen.cursorCol();
  record(std::move(s));
}

void RecordingDisplay::showForPause(const TextScreen& screen, int seconds) {
  ScreenShot s;
  s.page = screen.displayed();
  s.cursorRow = screen.cursorRow();
  s.cursorCol = screen.cursorCol();
  s.pause = seconds;
  record(std::move(s));
}

void RecordingDisplay::showGraphics(const GraphicsScreen& graphics) {
  ScreenShot s;
  s.graphics = true;
  if (!graphicsDir_.empty()) {
    // record() raises count_ only afterwards, so the number it will give is count_ + 1: after two
    // screens this is screen-3.png.
    s.pngPath = graphicsDir_ + "/screen-" + std::to_string(count_ + 1) + ".png";
    writeGraphicsPng(graphics, s.pngPath);
  }
  record(std::move(s));
}

}  // namespace ksd
