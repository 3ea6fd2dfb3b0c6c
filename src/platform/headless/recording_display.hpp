#pragma once
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/file_handle.hpp"
#include "platform/psf_font.hpp"

namespace ksd {

// One recorded screen of a headless run.
struct ScreenShot {
  int number = 0;
  bool graphics = false;
  Page page{};
  int cursorRow = 1, cursorCol = 1;
  std::optional<int> pause;
  std::string pngPath;  // graphics screens written to the graphics folder
};

// The headless display: writes every screen shown at a key wait or pause as
// a JSON line (and a picture) when asked to, and keeps them in memory for
// the tests unless told not to.
class RecordingDisplay : public Display {
 public:
  // jsonPath empty: keep in memory only. graphicsDir empty: no PNG files of
  // graphics screens. textPngDir: every text screen also as screen-N.png
  // there, drawn with the console font (created if missing; throws
  // std::runtime_error when the font cannot be read).
  explicit RecordingDisplay(std::string jsonPath = {}, std::string graphicsDir = {},
                            std::string textPngDir = {});
  ~RecordingDisplay() override;

  void showForKey(const TextScreen& screen) override;
  void showForPause(const TextScreen& screen, int seconds) override;
  void showProgress(const TextScreen&) override {}
  bool progressDue() const override { return false; }
  void showGraphics(const GraphicsScreen& graphics) override;

  const std::vector<ScreenShot>& shots() const { return shots_; }
  // false: keep no screen in memory, so that a long scripted run stays flat;
  // the written screens are dropped once written.
  void setKeepAll(bool keep) {
    keepAll_ = keep;
    if (!keep) shots_.clear();
  }
  const ScreenShot& last() const { return shots_.back(); }

 private:
  void record(ScreenShot shot);
  FileHandle json_;
  std::string graphicsDir_;
  std::string textPngDir_;
  std::shared_ptr<const ConsoleFont> textFont_;
  std::vector<ScreenShot> shots_;
  int count_ = 0;
  bool keepAll_ = true;
};

// The JSON line of one screen: {"n":1,"mode":"text","cursor":[r,c],"text":[...],
// "fg":[...],"bg":[...],"blink":[...]} (plus "pause":n), or the graphics form.
std::string screenJson(const ScreenShot& shot);
// Row r (1..25) of a page as UTF-8 text.
std::string rowText(const Page& page, int row);

}  // namespace ksd
