/*
 * Tests that PSF console fonts are read, merged into one 256-glyph screen font and drawn. The
 * parser tests build small font files byte by byte in memory. The merging tests take such a parsed
 * font, stretch it to the screen's cell height and pass it to consoleFontFrom. The last two tests
 * read the fonts installed on the machine and skip themselves where the main font cannot be read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/cp437.hpp"
#include "platform/graphics_screen.hpp"
#include "platform/psf_font.hpp"

namespace ksd {
namespace {

bool fontsInstalled() {
  try {
    // The two constants are joined without a separator, so the slash must come from one of them.
    // Any std::invalid_argument counts as not installed, whatever its reason.
    readPsfFont(std::string(kDefaultFontDirectory) + kMainFontFile);
    return true;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

int litPixels(const ConsoleFont::Glyph& glyph) {
  int n = 0;
  // Each row is one byte and each set bit one lit pixel: 0x36 adds 4.
  for (uint8_t row : glyph) n += __builtin_popcount(row);
  return n;
}

// A PSF1 font of 256 glyphs of height 2 with a Unicode table: glyph i has
// the rows i, ~i; glyph 65 stands for 'A' and U+2554, glyph 66 for a
// sequence only.
std::string smallPsf1() {
  // Header: two magic bytes, a mode and the height. Mode 2 announces the Unicode table; its bit
  // for 512 glyphs is clear, hence 256.
  std::string b = {'\x36', '\x04', '\x02', '\x02'};
  for (int i = 0; i < 256; ++i) {
    b += static_cast<char>(i);
    b += static_cast<char>(~i);
  }
  // The table is little-endian: 0x2554 is written as 54 25.
  auto u16 = [&](unsigned v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>(v >> 8);
  };
  for (int i = 0; i < 256; ++i) {
    if (i == 65) {
      u16('A');
      u16(0x2554);
    } else if (i == 66) {
      // 0xFFFE opens a sequence, here B with a combining accent.
      u16(0xFFFE);
      u16('B');
      u16(0x0301);
    }
    // Every glyph needs this end mark, even one without characters, because entries belong to
    // glyphs by position alone.
    u16(0xFFFF);
  }
  return b;
}

TEST(PsfFont, ReadsPsf1GlyphsAndUnicodeTable) {
  const PsfFont font = parsePsfFont(smallPsf1());
  EXPECT_EQ(font.width, 8);
  EXPECT_EQ(font.height, 2);
  EXPECT_EQ(font.glyphCount, 256);
  EXPECT_EQ(font.glyphOf.at(U'A'), 65);
  EXPECT_EQ(font.glyphOf.at(U'\u2554'), 65);
  EXPECT_EQ(font.glyphOf.count(U'B'), 0u) << "a sequence is no single character";
  EXPECT_EQ(font.glyph(65)[0], 65);
  // ~65 is the int -66; the cast cuts it to 190, the byte that was stored.
  EXPECT_EQ(font.glyph(65)[1], static_cast<uint8_t>(~65));
}

TEST(PsfFont, ReadsPsf2WithUtf8Table) {
  std::string b(32, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    // Lowest byte first: the magic 0x864AB572 becomes 72 B5 4A 86.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  put32(0, 0x864AB572);
  put32(8, 32);  // header size
  put32(12, 1);  // Unicode table
  put32(16, 2);  // glyphs
  put32(20, 4);  // bytes per glyph
  put32(24, 4);  // height
  put32(28, 8);  // width
  // Two glyphs of four bytes, so glyph 1 starts at 0x11 and its last row is 0x44.
  b += std::string("\x01\x02\x03\x04\x11\x22\x33\x44", 8);
  b += "x\xFF";
  // The literal is split after \xFE because a and b are hex digits and would otherwise be read as
  // part of the escape.
  b += "\xE2\x95\x94\xFE"
       "ab\xFF";  // U+2554, then a sequence
  const PsfFont font = parsePsfFont(b);
  EXPECT_EQ(font.glyphOf.at(U'x'), 0);
  EXPECT_EQ(font.glyphOf.at(U'\u2554'), 1);
  EXPECT_EQ(font.glyphOf.count(U'a'), 0u);
  EXPECT_EQ(font.glyph(1)[3], 0x44);
}

TEST(PsfFont, RefusesDamagedFiles) {
  std::string psf2(32, '\0');
  psf2[0] = '\x72', psf2[1] = '\xB5', psf2[2] = '\x4A', psf2[3] = '\x86';
  // The messages are compared whole. 300 bytes of the PSF1 font hold the 4-byte header and only
  // 148 of 256 glyphs; psf2 has the right magic but zeros in all other header fields.
  const std::pair<std::string, std::string> cases[] = {
      {"", "keine PSF-Schrift"},
      {"PK\x03\x04 not a font", "keine PSF-Schrift"},
      {smallPsf1().substr(0, 300), "Zeichen abgeschnitten"},
      {psf2, "Kopf unplausibel"}};
  for (const auto& [bytes, reason] : cases)
    EXPECT_THAT([&] { parsePsfFont(bytes); },
                testing::ThrowsMessage<std::invalid_argument>(testing::StrEq(reason)))
        << reason;
  EXPECT_THAT([] { readPsfFont("/nonexistent/font.psf.gz"); },
              testing::ThrowsMessage<std::invalid_argument>(
                  testing::StrEq("/nonexistent/font.psf.gz: lässt sich nicht öffnen")));
}

TEST(PsfFont, SupplementFillsOnlyWhatTheMainFontLacks) {
  PsfFont main = parsePsfFont(smallPsf1());
  main.height = main.bytesPerGlyph = kFontHeight;  // pretend 8x14 for the table
  // One value fills every row, so a glyph's first row tells its origin: 0x18 is the main font,
  // 0x81 the supplement.
  main.bitmaps.assign(static_cast<size_t>(256 * kFontHeight), 0x18);
  PsfFont supplement = main;
  supplement.bitmaps.assign(static_cast<size_t>(256 * kFontHeight), 0x81);
  // A is in both fonts and must come from the main one, ∞ only in the supplement, Z in neither.
  supplement.glyphOf = {{U'A', 3}, {U'\u221E', 4}};  // ∞
  ConsoleFont font = consoleFontFrom(main, &supplement);
  EXPECT_TRUE(font.present['A']);
  EXPECT_EQ(font.glyphs['A'][0], 0x18);
  const auto infinity = static_cast<size_t>(unicodeToCp437(U'\u221E'));
  EXPECT_TRUE(font.present[infinity]);
  EXPECT_EQ(font.glyphs[infinity][0], 0x81);
  EXPECT_FALSE(font.present['Z']);
}

// The main font does map ╔, to a glyph with 0x18 in all rows, yet the result must show the drawn
// double lines instead.
TEST(PsfFont, DoubleLinesAreDrawnDoubleWhateverTheFontHas) {
  PsfFont main = parsePsfFont(smallPsf1());
  main.height = main.bytesPerGlyph = kFontHeight;
  main.bitmaps.assign(static_cast<size_t>(256 * kFontHeight), 0x18);
  ConsoleFont font = consoleFontFrom(main, nullptr);
  const auto& across = font.glyphs[0xCD];  // ═
  EXPECT_EQ(across[6], 0xFF);
  EXPECT_EQ(across[7], 0x00);
  EXPECT_EQ(across[8], 0xFF);
  EXPECT_EQ(font.glyphs[0xBA][0], 0x36);   // ║: two strokes
  const auto& corner = font.glyphs[0xC9];  // ╔: right and down only
  // Nothing leads upwards from ╔, so its top row is empty, while row 13, the last of 14, carries
  // both strokes into the cell below.
  EXPECT_EQ(corner[0], 0x00);
  EXPECT_EQ(corner[6] & 0x01, 0x01);
  EXPECT_EQ(corner[13], 0x36);
  EXPECT_EQ(font.glyphs[0xD8][0], 0x18);  // ╪: single upright, double across
  EXPECT_EQ(font.glyphs[0xD8][6], 0xFF);
}

TEST(ConsoleFontInstalled, EveryByteHasAGlyph) {
  if (!fontsInstalled()) GTEST_SKIP() << "console-setup-linux fonts not installed";
  ConsoleFontLoad load = loadConsoleFont(kDefaultFontDirectory);
  ASSERT_TRUE(load.font);
  EXPECT_EQ(load.error, "");
  EXPECT_EQ(load.font->present.count(), 256u);
  EXPECT_GT(litPixels(load.font->glyphs['A']), 10);
  EXPECT_GT(litPixels(load.font->glyphs[0xC9]), 5);  // ╔
  EXPECT_EQ(litPixels(load.font->glyphs[' ']), 0);
  // The double corner reaches the right edge of its cell, so frames join.
  bool rightEdge = false;
  // Bit 0 is the rightmost pixel of a row.
  for (uint8_t row : load.font->glyphs[0xC9]) rightEdge = rightEdge || (row & 1);
  EXPECT_TRUE(rightEdge);
}

TEST(ConsoleFontInstalled, TextIsDrawnInItsColourOnBlack) {
  if (!fontsInstalled()) GTEST_SKIP() << "console-setup-linux fonts not installed";
  GraphicsScreen g;
  // The ground is colour 8, neither text colour nor black, so yellow and black adding up to the
  // full cell proves that every pixel was painted.
  g.fillBox(0, 0, 639, 349, 8);
  g.printText(2, 3, cp("A╔"), 14);
  int yellow = 0, black = 0;
  // Row 2, column 3 count from 1: x starts at (3-1)*8 = 16 and y at (2-1)*14 = 14. The ╔ follows
  // at x 24 to 31.
  for (int y = 14; y < 28; ++y)
    for (int x = 16; x < 24; ++x) {
      yellow += g.pixel(x, y) == 14;
      black += g.pixel(x, y) == 0;
    }
  EXPECT_GT(yellow, 10);
  EXPECT_EQ(yellow + black, kGlyphWidth * kGlyphHeight);
  bool bottomRow = false, rightColumn = false;  // ╔ runs to its cell's bottom and right edges
  for (int x = 24; x < 32; ++x) bottomRow = bottomRow || g.pixel(x, 27) == 14;
  for (int y = 14; y < 28; ++y) rightColumn = rightColumn || g.pixel(31, y) == 14;
  EXPECT_TRUE(bottomRow);
  EXPECT_TRUE(rightColumn);
}

}  // namespace
}  // namespace ksd
