/*
 * Checks the conversions between code page 437 bytes, Unicode code points and UTF-8 strings in
 * both directions. A table of known pairs pins single glyphs, a loop sends the byte values through
 * UTF-8 and back, and the remaining tests cover input that is broken or has no byte, and the
 * upper-casing of umlauts.
 */
#include "platform/cp437.hpp"

#include <gtest/gtest.h>

namespace ksd {
namespace {

struct Glyph {
  uint8_t byte;
  char32_t unicode;
};

const Glyph kKnown[] = {
    {0x00, U' '},      {0x01, U'\u263A'}, {0x10, U'\u25BA'}, {0x11, U'\u25C4'}, {0x1A, U'\u2192'},
    {0x1B, U'\u2190'}, {0x18, U'\u2191'}, {0x19, U'\u2193'}, {0x41, U'A'},      {0x7F, U'\u2302'},
    {0x81, U'ü'},      {0x84, U'ä'},      {0x8E, U'Ä'},      {0x94, U'ö'},      {0x99, U'Ö'},
    {0x9A, U'Ü'},      {0xE1, U'ß'},      {0x9E, U'\u20A7'}, {0xB3, U'│'},      {0xC4, U'─'},
    {0xC9, U'╔'},      {0xBB, U'╗'},      {0xC8, U'╚'},      {0xBC, U'╝'},      {0xCD, U'═'},
    {0xBA, U'║'},      {0xD5, U'╒'},      {0xDC, U'▄'},      {0xDF, U'▀'},      {0xDB, U'█'},
    {0xEC, U'∞'},      {0xF8, U'°'},      {0xFD, U'²'},      {0xFE, U'■'},      {0xFF, U'\u00A0'},
};

TEST(Cp437, KnownGlyphs) {
  for (const Glyph& g : kKnown) {
    EXPECT_EQ(cp437ToUnicode(g.byte), g.unicode) << std::hex << int(g.byte);
    // Bytes 0x00 and 0x20 both show as a blank, and a blank maps back to 0x20, so the entry for 0
    // cannot return to itself.
    EXPECT_EQ(unicodeToCp437(g.unicode), g.byte == 0 ? 0x20 : g.byte) << std::hex << int(g.byte);
  }
}

TEST(Cp437, EveryByteRoundTripsThroughUtf8) {
  for (int b = 1; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(utf8ToCp437(cp437ToUtf8(one)), one) << b;
  }
  // NUL shows as a blank and comes back as one.
  EXPECT_EQ(utf8ToCp437(cp437ToUtf8(std::string(1, '\0'))), " ");
}

TEST(Cp437, Utf8InputWithoutAByteOrBrokenIsReplaced) {
  EXPECT_EQ(utf8ToCp437("Miete 12€"), "Miete 12?");
  EXPECT_EQ(utf8ToCp437("a\xC3"), "a?");    // cut short
  EXPECT_EQ(utf8ToCp437("a\xC3z"), "a?z");  // no continuation byte
  // The literal is split because b is a hex digit and would otherwise be read into the \xFF
  // escape.
  EXPECT_EQ(utf8ToCp437("\xFF"
                        "b",
                        '_'),
            "_b");
  EXPECT_EQ(utf8ToCp437("\u25B6\u25C0"), "\x10\x11");  // the alternate pointers
  EXPECT_EQ(cp("Größe"),
            "Gr\x94\xE1"
            "e");
}

TEST(Cp437, UpperCaseKnowsTheUmlauts) {
  EXPECT_EQ(cp437Upper(cp("müller-äöß")), cp("MÜLLER-ÄÖß"));
}

}  // namespace
}  // namespace ksd
