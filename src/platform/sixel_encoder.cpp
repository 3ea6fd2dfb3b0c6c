/*
 * Turns the graphics framebuffer into a string of sixel bytes. The framebuffer is first resampled
 * to an image of colour indexes, which is then written band by band; within a band, each colour
 * present gets its own pass over the same rows. The helpers read the image or append to the
 * caller's string, so no state lasts between calls.
 */
#include "platform/sixel_encoder.hpp"

#include <algorithm>

#include "platform/headless/png_writer.hpp"

namespace ksd {
namespace {

constexpr int kBandHeight = 6;
constexpr char kEmptySixel = '?';  // 63 + no bits
// A run this long is shorter as "!count" + sixel than repeated.
constexpr int kShortestRepeat = 4;

// Adding 127 before the division rounds to the nearest percent: 170 gives 17127 / 255 = 67, where
// plain division would give 66.
int percentOf(unsigned channel) {
  return static_cast<int>((channel * 100 + 127) / 255);
}

void appendRun(std::string& out, char sixel, int count) {
  // At three the counted form is as long as the plain one, at four it saves a byte.
  if (count >= kShortestRepeat) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<size_t>(count), sixel);
  }
}

// One colour's sixels of a band, with empty sixels at the end left out.
void appendColorRow(std::string& out, const IndexedImage& image, int y0, uint8_t color) {
  // The last band may have fewer than six rows; the bits of the absent ones stay 0.
  const int rows = std::min(kBandHeight, image.height - y0);
  std::vector<char> sixels(static_cast<size_t>(image.width));
  int end = 0;
  for (int x = 0; x < image.width; ++x) {
    int bits = 0;
    // The top row is bit 0: a column with this colour in rows 0 and 2 has bits 5 and becomes 63 +
    // 5, 'D'.
    for (int r = 0; r < rows; ++r)
      if (image.at(x, y0 + r) == color) bits |= 1 << r;
    sixels[static_cast<size_t>(x)] = static_cast<char>(kEmptySixel + bits);
    if (bits) end = x + 1;
  }
  for (int x = 0; x < end;) {
    int run = 1;
    while (x + run < end && sixels[static_cast<size_t>(x + run)] == sixels[static_cast<size_t>(x)])
      ++run;
    appendRun(out, sixels[static_cast<size_t>(x)], run);
    x += run;
  }
}

std::array<bool, 16> colorsOfBand(const IndexedImage& image, int y0) {
  std::array<bool, 16> used{};
  const int y1 = std::min(y0 + kBandHeight, image.height);
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < image.width; ++x) used[image.at(x, y) & 15] = true;
  return used;
}

uint8_t dominantNonBlack(const GraphicsScreen& g, int x0, int x1, int y0, int y1) {
  std::array<int, 16> counts{};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) ++counts[g.pixel(x, y)];
  // Here 0 also means that nothing is found yet, so one pixel of colour 7 wins over any number of
  // black ones. On a tie the lower index stays.
  int best = 0;
  for (int c = 1; c < 16; ++c)
    if (counts[c] > 0 && (best == 0 || counts[c] > counts[best])) best = c;
  return static_cast<uint8_t>(best);
}

// The source span [from, to) of target pixel i of n over size source pixels.
void sourceSpan(int i, int n, int size, int& from, int& to) {
  // When enlarging, a span can come out empty: pixel 0 of 4 over 2 source pixels would be [0, 0),
  // and from + 1 makes it [0, 1).
  from = static_cast<int>(int64_t{i} * size / n);
  to = std::max(from + 1, static_cast<int>(int64_t{i + 1} * size / n));
}

}  // namespace

IndexedImage scaleGraphics(const GraphicsScreen& graphics, int width, int height) {
  IndexedImage image;
  // A size of zero or less becomes 1, so the image has at least one pixel.
  image.width = std::max(width, 1);
  image.height = std::max(height, 1);
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    int y0 = 0, y1 = 0;
    sourceSpan(y, image.height, kGraphicsHeight, y0, y1);
    for (int x = 0; x < image.width; ++x) {
      int x0 = 0, x1 = 0;
      sourceSpan(x, image.width, kGraphicsWidth, x0, x1);
      image.pixels[static_cast<size_t>(y) * image.width + x] =
          dominantNonBlack(graphics, x0, x1, y0, y1);
    }
  }
  return image;
}

std::string encodeSixel(const IndexedImage& image, const std::array<unsigned, 16>& palette) {
  // P2 = 1: every pixel is painted by one of the registers, black included.
  std::string out =
      "\x1bP0;1;0q\"1;1;" + std::to_string(image.width) + ";" + std::to_string(image.height);
  for (int c = 0; c < 16; ++c) {
    const unsigned rgb = palette[static_cast<size_t>(c)];
    out += "#" + std::to_string(c) + ";2;" + std::to_string(percentOf(rgb >> 16 & 0xFF)) + ";" +
           std::to_string(percentOf(rgb >> 8 & 0xFF)) + ";" + std::to_string(percentOf(rgb & 0xFF));
  }
  for (int y0 = 0; y0 < image.height; y0 += kBandHeight) {
    // '-' starts the next band, while '$' below goes back to the left edge of the same band for
    // its next colour.
    if (y0 > 0) out += '-';
    const std::array<bool, 16> used = colorsOfBand(image, y0);
    bool firstColor = true;
    for (int c = 0; c < 16; ++c) {
      if (!used[static_cast<size_t>(c)]) continue;
      if (!firstColor) out += '$';
      firstColor = false;
      out += "#" + std::to_string(c);
      appendColorRow(out, image, y0, static_cast<uint8_t>(c));
    }
  }
  out += "\x1b\\";
  return out;
}

std::array<unsigned, 16> egaPalette() {
  std::array<unsigned, 16> palette{};
  std::copy(std::begin(kEgaPalette), std::end(kEgaPalette), palette.begin());
  return palette;
}

std::string sixelOfGraphics(const GraphicsScreen& graphics, int width, int height) {
  return encodeSixel(scaleGraphics(graphics, width, height), egaPalette());
}

}  // namespace ksd
