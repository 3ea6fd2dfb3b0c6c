#include "ui/file_name_rule.hpp"

#include <array>

#include "platform/cp437.hpp"

namespace ksd {
namespace {

constexpr size_t kMaxNameLength = 8;

// The characters the name dialogs have always refused, then those that make
// a drive, a redirection or a name the file system rejects.
constexpr std::string_view kRefused = ",*.$ +=?\\/:\"<>|[];";

constexpr std::array<std::string_view, 11> kDeviceNames = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"};

bool isControl(char c) {
  auto code = static_cast<unsigned char>(c);
  return code < 32 || code == 127;
}

bool isDeviceName(std::string_view name) {
  const std::string upper = cp437Upper(name);
  for (std::string_view device : kDeviceNames)
    if (upper == device) return true;
  return false;
}

}  // namespace

bool isAcceptableFileName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (char c : name)
    if (isControl(c) || kRefused.find(c) != std::string_view::npos) return false;
  return !isDeviceName(name);
}

}  // namespace ksd
