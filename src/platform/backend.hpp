#pragma once
#include <functional>
#include <string>

namespace ksd {

struct Platform;

enum class GraphicsMode { Auto, Sixel, Text };

struct TerminalOptions {
  bool sound = true;
  GraphicsMode graphics = GraphicsMode::Auto;
  std::string keyLogPath;  // when set, the name of every key read is appended here
};

// Fills the display, keyboard and sound of a platform with a terminal
// backend. The terminal is restored when the platform's parts are destroyed,
// and on SIGTERM, SIGINT and SIGHUP.
using TerminalFactory = std::function<void(Platform&, const TerminalOptions&)>;

}  // namespace ksd
