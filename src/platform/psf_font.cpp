/*
 * Reads PSF console fonts and builds from them a table of 8x14 glyphs indexed by code page 437
 * byte. File bytes are unpacked, recognised by their magic and parsed into bitmaps plus a map from
 * Unicode character to glyph index. The table is then filled from the main font, with the
 * supplement for gaps, and the double-line box characters are drawn over the result. Parsing
 * reports failure by std::invalid_argument, which loadConsoleFont turns into an error text for its
 * caller.
 */
#include "platform/psf_font.hpp"

#include <zlib.h>

#include <stdexcept>

#include "platform/cp437.hpp"
#include "platform/utf8.hpp"

namespace ksd {
namespace {

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr int kPsf1HeaderSize = 4;
constexpr int kPsf2HeaderSize = 32;
constexpr uint8_t kPsf1Mode512 = 0x01;
constexpr uint8_t kPsf1ModeTable = 0x02;
constexpr uint8_t kPsf1ModeSequences = 0x04;
constexpr uint32_t kPsf2HasTable = 0x01;
// Longer than any console font; a larger file is not one.
constexpr size_t kMaxFontFileSize = 1 << 22;

// Little-endian: the bytes 20 00 00 00 give 32. Each byte goes through uint8_t so that a negative
// char does not spread its sign into the higher bits. The caller must have checked the length.
uint32_t readU32(std::string_view b, size_t at) {
  auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])); };
  return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

uint16_t readU16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

bool startsWith(std::string_view b, const uint8_t* magic, size_t n) {
  if (b.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (static_cast<uint8_t>(b[i]) != magic[i]) return false;
  return true;
}

// glyphCount and bytesPerGlyph must be set before the call, as they give the size: 256 glyphs of
// 14 bytes take 3584 bytes.
void takeBitmaps(PsfFont& font, std::string_view b, size_t offset) {
  const size_t size =
      static_cast<size_t>(font.glyphCount) * static_cast<size_t>(font.bytesPerGlyph);
  // Testing the offset first keeps the subtraction from wrapping below zero.
  if (offset > b.size() || b.size() - offset < size)
    throw std::invalid_argument("Zeichen abgeschnitten");
  font.bitmaps.assign(b.begin() + static_cast<std::ptrdiff_t>(offset),
                      b.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

// u16 values per glyph; FFFE starts the combining sequences, FFFF ends the glyph.
void readPsf1Table(PsfFont& font, std::string_view b, size_t at) {
  // A table that ends early is no error; the remaining glyphs just stay without a character.
  for (int glyph = 0; glyph < font.glyphCount && at + 2 <= b.size(); ++glyph) {
    bool inSequence = false;
    for (; at + 2 <= b.size(); at += 2) {
      uint16_t u = readU16(b, at);
      if (u == 0xFFFF) break;
      // Values after the sequence mark are skipped, since they describe combinations and not
      // single characters. If two glyphs claim the same character, emplace keeps the first.
      if (u == 0xFFFE)
        inSequence = true;
      else if (!inSequence)
        font.glyphOf.emplace(u, glyph);
    }
    // The inner loop stops on the end mark, so this steps over it to the next glyph's entry.
    at += 2;
  }
}

// One UTF-8 character from b at `at`, moving `at` past it; 0 for a bad one.
char32_t decodeUtf8(std::string_view b, size_t& at) {
  const Utf8Character c = utf8CharacterAt(b, at, Utf8Check::Loose);
  // A bad character still moves on by one byte; otherwise the caller's loop would never end.
  at += c.length == 0 ? 1 : c.length;
  return c.code;
}

// UTF-8 per glyph; FE starts the combining sequences, FF ends the glyph.
void readPsf2Table(PsfFont& font, std::string_view b, size_t at) {
  for (int glyph = 0; glyph < font.glyphCount && at < b.size(); ++glyph) {
    bool inSequence = false;
    while (at < b.size()) {
      auto byte = static_cast<uint8_t>(b[at]);
      // The bytes FF and FE never occur in UTF-8, so they can be tested before any decoding.
      if (byte == 0xFF) break;
      if (byte == 0xFE) {
        inSequence = true;
        ++at;
        continue;
      }
      char32_t code = decodeUtf8(b, at);
      if (!inSequence && code != 0) font.glyphOf.emplace(code, glyph);
    }
    ++at;
  }
}

// PSF1 glyphs are 8 pixels wide, one byte per row, so the height is also the glyph's size in
// bytes.
PsfFont parsePsf1(std::string_view b) {
  if (b.size() < kPsf1HeaderSize) throw std::invalid_argument("Kopf abgeschnitten");
  const auto mode = static_cast<uint8_t>(b[2]);
  PsfFont font;
  font.width = 8;
  font.height = static_cast<uint8_t>(b[3]);
  font.bytesPerGlyph = font.height;
  font.glyphCount = mode & kPsf1Mode512 ? 512 : 256;
  if (font.height == 0) throw std::invalid_argument("Zeichenhöhe 0");
  takeBitmaps(font, b, kPsf1HeaderSize);
  // Either bit means a table follows the bitmaps. With 256 glyphs of height 14 it starts at byte 4
  // + 3584 = 3588.
  if (mode & (kPsf1ModeTable | kPsf1ModeSequences))
    readPsf1Table(font, b, kPsf1HeaderSize + font.bitmaps.size());
  return font;
}

PsfFont parsePsf2(std::string_view b) {
  if (b.size() < kPsf2HeaderSize) throw std::invalid_argument("Kopf abgeschnitten");
  const uint32_t headerSize = readU32(b, 8), flags = readU32(b, 12), count = readU32(b, 16),
                 charSize = readU32(b, 20), height = readU32(b, 24), width = readU32(b, 28);
  // These limits keep the casts to int and the bitmap size in range: at most 65536 glyphs of 64 *
  // 8 bytes. Rows are padded to whole bytes, so a 9x14 glyph must have 14 * 2 = 28 bytes.
  if (count == 0 || count > 65536 || width == 0 || width > 64 || height == 0 || height > 64 ||
      charSize != height * ((width + 7) / 8) || headerSize < kPsf2HeaderSize)
    throw std::invalid_argument("Kopf unplausibel");
  PsfFont font;
  font.width = static_cast<int>(width);
  font.height = static_cast<int>(height);
  font.glyphCount = static_cast<int>(count);
  font.bytesPerGlyph = static_cast<int>(charSize);
  // The bitmaps start where the header says it ends, so a header longer than 32 bytes is skipped
  // whole.
  takeBitmaps(font, b, headerSize);
  if (flags & kPsf2HasTable) readPsf2Table(font, b, headerSize + font.bitmaps.size());
  return font;
}

// Fonts that lack a code page 437 symbol often have a near twin.
char32_t alternateOf(char32_t code) {
  switch (code) {
    case U'\u25BA':
      return U'\u25B6';  // ►
    case U'\u25C4':
      return U'\u25C0';  // ◄
    case U'\u00A0':
      return U' ';
    default:
      return 0;
  }
}

// The exact character wins; its twin is tried only when the font has no glyph for it. An empty
// result lets the caller turn to another font.
std::optional<int> glyphFor(const PsfFont& font, char32_t code) {
  if (auto it = font.glyphOf.find(code); it != font.glyphOf.end()) return it->second;
  if (char32_t alt = alternateOf(code))
    if (auto it = font.glyphOf.find(alt); it != font.glyphOf.end()) return it->second;
  return std::nullopt;
}

// copyGlyph depends on this check: it reads 14 rows of one byte each, which would run into other
// glyphs or past the bitmaps in a font of another size.
bool fitsCell(const PsfFont& font) {
  return font.width == 8 && font.height == kFontHeight;
}

ConsoleFont::Glyph copyGlyph(const PsfFont& font, int index) {
  ConsoleFont::Glyph g{};
  const uint8_t* rows = font.glyph(index);
  for (int r = 0; r < kFontHeight; ++r) g[static_cast<size_t>(r)] = rows[r];
  return g;
}

// An empty directory gives the bare file name, which is then relative to the current directory.
std::string joinPath(const std::string& directory, const char* file) {
  if (directory.empty() || directory.back() == '/') return directory + file;
  return directory + "/" + file;
}

// The Debian console fonts draw the double-line box characters with the
// single-line glyphs, so frames lose their look; those glyphs are drawn here
// from their four arms (0 none, 1 single, 2 double): single lines as in the
// font (row 7, columns 3-4), double ones on rows 6 and 8 and columns 2-3 and 5-6.
struct BoxArms {
  uint8_t byte;
  int up, down, left, right;
};

constexpr BoxArms kDoubleLineChars[] = {
    {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0}, {0xB7, 0, 2, 1, 0}, {0xB8, 0, 1, 2, 0},
    {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0}, {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0},
    {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0}, {0xC6, 1, 1, 0, 2}, {0xC7, 2, 2, 0, 1},
    {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2}, {0xCB, 0, 2, 2, 2},
    {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2}, {0xCF, 1, 0, 2, 2},
    {0xD0, 2, 0, 1, 1}, {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1}, {0xD3, 2, 0, 0, 1},
    {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2}, {0xD6, 0, 2, 0, 1}, {0xD7, 2, 2, 1, 1},
    {0xD8, 1, 1, 2, 2},
};

// For 0xC9, with down and right double, rows 6 and 8 get 0x0F and rows 6 to 13 get 0x36, so row 6
// ends as 0x3F and row 7 as 0x36.
ConsoleFont::Glyph boxGlyph(const BoxArms& a) {
  ConsoleFont::Glyph g{};
  auto across = [&](int type, uint8_t half) {
    if (type == 1) g[7] |= half;
    if (type == 2) {
      g[6] |= half;
      g[8] |= half;
    }
  };
  // The two halves are columns 0-3 and 4-7; each reaches the edge of the cell, so that lines join
  // with the neighbouring characters.
  across(a.left, 0xF0);
  across(a.right, 0x0F);
  const bool doubleAcross = a.left == 2 || a.right == 2;
  auto upright = [&](int type, int from, int to) {
    const uint8_t columns = type == 1 ? 0x18 : type == 2 ? 0x36 : 0;
    for (int row = from; row <= to; ++row) g[static_cast<size_t>(row)] |= columns;
  };
  // Uprights must meet the horizontal lines: beside a double one they run on to its far row, up
  // arms to row 8 and down arms from row 6. Otherwise both meet at row 7.
  upright(a.up, 0, doubleAcross ? 8 : 7);
  upright(a.down, doubleAcross ? 6 : 7, kFontHeight - 1);
  return g;
}

}  // namespace

PsfFont parsePsfFont(std::string_view bytes) {
  if (startsWith(bytes, kPsf2Magic, 4)) return parsePsf2(bytes);
  if (startsWith(bytes, kPsf1Magic, 2)) return parsePsf1(bytes);
  throw std::invalid_argument("keine PSF-Schrift");
}

PsfFont readPsfFont(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) throw std::invalid_argument(path + ": lässt sich nicht öffnen");
  std::string bytes;
  char buffer[8192];
  int n = 0;
  // The size test bounds what a small compressed file can unpack to. What was read up to then
  // still goes to the parser.
  while ((n = gzread(file, buffer, sizeof buffer)) > 0 && bytes.size() < kMaxFontFileSize)
    bytes.append(buffer, static_cast<size_t>(n));
  // gzread returns 0 at the end and a negative number on an error, so the last n tells the two
  // apart. The file is closed before either outcome is acted on.
  const bool failed = n < 0;
  gzclose(file);
  if (failed) throw std::invalid_argument(path + ": ist nicht lesbar");
  try {
    return parsePsfFont(bytes);
  } catch (const std::invalid_argument& e) {
    // The parser knows no file name, so the path is put before its reason here.
    throw std::invalid_argument(path + ": " + e.what());
  }
}

// A main font of the wrong size gives an empty table, and a supplement of the wrong size is
// ignored.
ConsoleFont consoleFontFrom(const PsfFont& main, const PsfFont* supplement) {
  ConsoleFont out;
  if (!fitsCell(main)) return out;
  const bool useSupplement = supplement && fitsCell(*supplement);
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t code = cp437ToUnicode(static_cast<uint8_t>(byte));
    // An index counts only within its own font, so source has to change together with index.
    const PsfFont* source = &main;
    auto index = glyphFor(main, code);
    if (!index && useSupplement) {
      source = supplement;
      index = glyphFor(*supplement, code);
    }
    // A byte found in neither font keeps an all-blank glyph and a clear present bit.
    if (!index) continue;
    out.glyphs[static_cast<size_t>(byte)] = copyGlyph(*source, *index);
    out.present.set(static_cast<size_t>(byte));
  }
  // This comes after the lookup so that the drawn glyphs replace those of the fonts. It also marks
  // these bytes present when both fonts lack them.
  for (const BoxArms& box : kDoubleLineChars) {
    out.glyphs[box.byte] = boxGlyph(box);
    out.present.set(box.byte);
  }
  return out;
}

ConsoleFontLoad loadConsoleFont(const std::string& directory) {
  ConsoleFontLoad load;
  PsfFont main;
  try {
    main = readPsfFont(joinPath(directory, kMainFontFile));
  } catch (const std::invalid_argument& e) {
    load.error = e.what();
    return load;
  }
  // consoleFontFrom would return an empty table for such a font; testing here gives the caller a
  // reason and a null font instead.
  if (!fitsCell(main)) {
    load.error = std::string(kMainFontFile) + ": keine 8x14-Schrift";
    return load;
  }
  // A supplement that cannot be read does not stop the load. Its reason is kept and reported only
  // if bytes are left without a glyph.
  std::optional<PsfFont> supplement;
  std::string supplementError;
  try {
    supplement = readPsfFont(joinPath(directory, kSupplementFontFile));
  } catch (const std::invalid_argument& e) {
    supplementError = e.what();
  }
  auto font =
      std::make_shared<ConsoleFont>(consoleFontFrom(main, supplement ? &*supplement : nullptr));
  // Here the error is only a notice: the font is returned all the same. With 250 bytes present the
  // text counts 256 - 250 = 6 missing.
  if (font->present.count() < 256) {
    load.error = std::to_string(256 - font->present.count()) + " Bytes ohne Zeichen";
    if (!supplementError.empty()) load.error += " (" + supplementError + ")";
  }
  load.font = std::move(font);
  return load;
}

}  // namespace ksd
