#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ksd {

inline constexpr const char* kDefaultFontDirectory = "/usr/share/consolefonts/";
// The VGA font has all of code page 437 but six symbols, which the fixed font
// of the same package supplies.
inline constexpr const char* kMainFontFile = "Uni2-VGA14.psf.gz";
inline constexpr const char* kSupplementFontFile = "Uni2-Fixed14.psf.gz";
inline constexpr int kFontHeight = 14;

// A console font as read from a PSF1 or PSF2 file: glyph bitmaps, rows of
// whole bytes with the leftmost pixel in the high bit, and which glyph draws
// which Unicode character.
struct PsfFont {
  int width = 0;
  int height = 0;
  int glyphCount = 0;
  int bytesPerGlyph = 0;
  std::vector<uint8_t> bitmaps;
  std::unordered_map<char32_t, int> glyphOf;

  const uint8_t* glyph(int index) const { return bitmaps.data() + index * bytesPerGlyph; }
};

// Reads the bytes of a PSF1 or PSF2 font; throws std::invalid_argument with
// the reason when they are not one or are cut short.
PsfFont parsePsfFont(std::string_view bytes);
// Reads a font file, gzip-compressed or not; throws std::invalid_argument
// naming the file when it cannot be read or is no font.
PsfFont readPsfFont(const std::string& path);

// The 8x14 glyph of every code page 437 byte, one byte per pixel row.
struct ConsoleFont {
  using Glyph = std::array<uint8_t, kFontHeight>;
  std::array<Glyph, 256> glyphs{};
  std::bitset<256> present;
};

// The code page 437 table from an 8x14 main font, with the bytes it lacks
// taken from the supplement when one is given.
ConsoleFont consoleFontFrom(const PsfFont& main, const PsfFont* supplement);

struct ConsoleFontLoad {
  std::shared_ptr<const ConsoleFont> font;  // null when the main font is unusable
  std::string error;                        // why, or which bytes have no glyph
};

// Reads the two console fonts from a directory (with or without a trailing
// slash). A missing supplement only leaves its six symbols blank.
ConsoleFontLoad loadConsoleFont(const std::string& directory);

}  // namespace ksd
