#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/headless/recording_display.hpp"
#include "platform/platform.hpp"
#include "platform/run_error.hpp"
#include "testkit/platform/acting_keyboard.hpp"
#include "testkit/platform/key_print.hpp"
#include "testkit/platform/temp_dir.hpp"
#include "ui/run.hpp"

namespace ksd::test {

// A run on the headless backend, for tests: a temporary main directory that
// is drive C, scripted keys, recorded screens and tones, a fixed date and a
// printer file. Keys are given in the key-script syntax of the command line.
class HeadlessRun {
 public:
  explicit HeadlessRun(const std::string& keys = "", int accountCount = 3,
                       const std::string& today = "20.03.95");

  Run& run() { return run_; }
  RunState& state() { return state_; }
  Platform& platform() { return platform_; }
  const TempDir& dir() const { return dir_; }
  RecordingDisplay& display() { return *display_; }
  RecordingSound& sound() { return *sound_; }

  // Replaces the remaining keys.
  void setKeys(const std::string& keys);
  // Runs `action` before key `index` (from 0) of the current keys is read.
  void atKey(size_t index, std::function<void()> action) {
    keyboard_->atKey(index, std::move(action));
  }
  // Calls f(run) and swallows the end of the key script.
  template <class F>
  bool runUntilKeysEnd(F&& f) {
    try {
      f(run_);
      return false;
    } catch (const EndOfScript&) {
      return true;
    }
  }

  // Row 1..25 of the current drawing page as UTF-8 text.
  std::string row(int r) const;
  // Row of the last recorded screen.
  std::string shotRow(int r) const;
  // Whether a recorded text screen showed the text (UTF-8) on row r, or on
  // any row for 0.
  bool shown(const std::string& text, int r = 0) const;
  // Text of row r from column c, n characters, of the drawing page.
  std::string text(int r, int c, int n) const;
  // Final foreground / background colour of a cell of the drawing page.
  int fg(int r, int c) const;
  int bg(int r, int c) const;
  bool blink(int r, int c) const;
  std::string printed() const;  // what reached the printer file

 private:
  TempDir dir_;
  Platform platform_;
  RecordingDisplay* display_;
  RecordingSound* sound_;
  ActingKeyboard* keyboard_;
  RunState state_;
  Run run_;
};

}  // namespace ksd::test
