#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ksd {

inline constexpr int kCodingKeyLength = 34;
inline constexpr int kCodingTextLength = 13;
inline constexpr int kMinPasswordLength = 4;
inline constexpr int kMaxPasswordLength = 16;

// The key a coded file is written and read with: codingText and password
// characters interleaved, then the key date.
struct CodingKey {
  std::array<uint8_t, kCodingKeyLength> bytes{};
};

// Builds the key from a password (upper-cased here, so case does not
// matter), the run's coding text (cut or blank-padded to 13 characters) and
// the 8-character key date. No key without a password: an empty password
// gives nothing.
std::optional<CodingKey> buildCodingKey(std::string_view password, std::string_view codingText,
                                        std::string_view keyDate);

// The position-weighted byte sum stored in the header of a coded file.
int32_t checkNumber(const CodingKey& key);

// Walks the key over all lines of one file: the position is shared by every
// line and restarts only before the first account line.
class KeyStream {
 public:
  explicit KeyStream(const CodingKey& key) : key_(key) {}
  void restart() { position_ = 0; }
  int position() const { return position_; }

  // code = character + key character, 256..510 wrapping to 1..255.
  void codeLine(std::string_view line, std::string& coded);
  // The inverse; results below 1 wrap up by 255.
  void decodeLine(std::string_view coded, std::string& line);

 private:
  uint8_t next();
  CodingKey key_;
  int position_ = 0;
};

}  // namespace ksd
