#pragma once
#include <png.h>

#include <string>
#include <utility>
#include <vector>

#include "model/account.hpp"
#include "model/run_state.hpp"
#include "platform/graphics_screen.hpp"

namespace ksd::test {

// Puts lines into an account in the order given (slot order, not sorted by
// date) after a carry-forward, as a loaded file may hold them.
inline void fillAccount(RunState& state, int account, const std::string& name, int64_t carryForward,
                        const std::vector<std::pair<std::string, int64_t>>& lines,
                        std::string carryForwardDate = "01.01.94") {
  Account& a = state.account(account);
  a.name = name;
  a.carryForward() = {carryForwardDate, "Vortrag", "-", carryForward};
  int slot = kCarryForwardSlot;
  for (const auto& [date, amount] : lines) a.slot(++slot) = {date, "", "A", amount};
  a.lastSlot = slot == kCarryForwardSlot ? kCarryForwardSlot : slot;
}

// Whether a file is a PNG of the graphics screen's size that libpng reads
// to its end.
inline bool decodesAsGraphicsPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr) != 0;
  return ok && image.width == kGraphicsWidth && image.height == kGraphicsHeight;
}

// The text written at a graphics cell row from a column, n cells.
inline std::string graphicsText(const GraphicsScreen& g, int row, int col, int n) {
  std::string s;
  for (int c = col; c < col + n; ++c) s += static_cast<char>(g.text()[row - 1][c - 1].ch);
  return s;
}

}  // namespace ksd::test
