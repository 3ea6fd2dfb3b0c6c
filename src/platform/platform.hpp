#pragma once
#include <memory>

#include "platform/clock.hpp"
#include "platform/display.hpp"
#include "platform/dos_files.hpp"
#include "platform/graphics_screen.hpp"
#include "platform/keyboard.hpp"
#include "platform/memory.hpp"
#include "platform/printer.hpp"
#include "platform/sound.hpp"
#include "platform/text_screen.hpp"

namespace ksd {

// The machine the program runs on. One object owns every part; a run gets
// it by reference. The backends (terminal, headless) fill in the parts.
struct Platform {
  TextScreen screen;
  GraphicsScreen graphics;
  std::unique_ptr<Display> display;
  std::unique_ptr<Keyboard> keyboard;
  std::unique_ptr<Sound> sound;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<DosFiles> files;
  std::unique_ptr<Printer> printer;
  // Shows the display page, drops keys typed ahead, and reads one key.
  Key waitKey() {
    display->showForKey(screen);
    keyboard->discardTypeAhead();
    return keyboard->readKey();
  }
  // The same for a text field: a paste that comes goes into it.
  Key waitTextKey() {
    display->showForKey(screen);
    keyboard->discardTypeAhead();
    return keyboard->readTextKey();
  }
  // Shows the display page and waits whole seconds.
  void pause(int seconds) {
    display->showForPause(screen, seconds);
    sound->pause(seconds);
  }
  // Shows the graphics screen and reads one key.
  Key waitKeyOnGraphics() {
    display->showGraphics(graphics);
    keyboard->discardTypeAhead();
    return keyboard->readKey();
  }
};

}  // namespace ksd
