#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "store/secret_memory.hpp"

namespace ksd {

// The strong form of an account file: the bytes of the plain file sealed
// with XChaCha20-Poly1305 under a key that Argon2id derives from the
// password, behind a header that is the sealing's associated data:
//
//   offset size
//        0   16  "KASSANDO STRONG\n"
//       16    1  format version (1)
//       17    4  Argon2id passes (little endian)
//       21    4  Argon2id memory in KiB (little endian)
//       25   16  salt
//       41   24  nonce
//       65   16  key check value
//       81   16  BLAKE2b of the 81 bytes before
//       97       sealed plain file, 16 bytes longer than it
//
// The header's own checksum tells a damaged header from a wrong password:
// only an intact header whose check value differs means a wrong password;
// any other difference is damage. The parameters stand in the header, so a
// later version can raise them and still open older files.
inline constexpr std::string_view kStrongMagic = "KASSANDO STRONG\n";
inline constexpr size_t kStrongSaltBytes = 16;
inline constexpr size_t kStrongNonceBytes = 24;
inline constexpr size_t kStrongCheckBytes = 16;
inline constexpr size_t kStrongHeaderBytes = 97;
inline constexpr size_t kStrongTagBytes = 16;

// The cost of the key derivation. The default takes about half a second
// and 256 MiB on a two-core machine (bench/RESULTS.md).
struct StrongParameters {
  uint32_t passes = 3;
  uint32_t memoryKiB = 256 * 1024;
};

using StrongSalt = std::array<unsigned char, kStrongSaltBytes>;
using StrongNonce = std::array<unsigned char, kStrongNonceBytes>;

struct StrongHeader {
  StrongParameters parameters;
  StrongSalt salt{};
  StrongNonce nonce{};
  std::array<unsigned char, kStrongCheckBytes> check{};
};

bool isStrongFile(std::string_view bytes);

// The header of a strong file; nullopt when it is damaged (cut short, its
// checksum wrong, an unknown version, parameters beyond what we derive).
std::optional<StrongHeader> readStrongHeader(std::string_view bytes);

// The keys of one strong file, derived from its password and salt, in
// secret memory: one for the file, one for what the program keeps beside
// it (journal, budget), and the check value stored in the header.
class StrongKey {
 public:
  // RunError 7 when the derivation finds no memory for its parameters.
  static std::shared_ptr<const StrongKey> derive(std::string_view password, const StrongSalt& salt,
                                                 const StrongParameters& parameters);
  // A key for a new password, with a salt from the system's random source.
  static std::shared_ptr<const StrongKey> create(std::string_view password,
                                                 const StrongParameters& parameters);

  const StrongSalt& salt() const { return salt_; }
  const StrongParameters& parameters() const { return parameters_; }
  // Whether this is the key the header was written with (the password right).
  bool opens(const StrongHeader& header) const;

  const unsigned char* fileKey() const { return secret_.data(); }
  const unsigned char* sideKey() const { return secret_.data() + 32; }
  const unsigned char* checkValue() const { return secret_.data() + 64; }

  StrongKey(const StrongSalt& salt, const StrongParameters& parameters);

 private:
  StrongSalt salt_;
  StrongParameters parameters_;
  SecretBytes secret_;  // file key, side key, check value
};

// Seals a plain account file's bytes. The nonce comes from the system's
// random source; the form with a given nonce is for tests that pin bytes.
std::string sealAccountFile(const StrongKey& key, std::string_view plain);
std::string sealAccountFile(const StrongKey& key, std::string_view plain, const StrongNonce& nonce);

// The plain bytes of a strong file this key opens; nullopt when the file is
// damaged. Call readStrongHeader and StrongKey::opens first.
std::optional<std::string> openStrongFile(const StrongKey& key, std::string_view bytes);

void fillRandom(std::span<unsigned char> bytes);

// Shared by the sealed forms: BLAKE2b-128 of the first `length` bytes, and
// little-endian numbers.
std::array<unsigned char, 16> headerChecksum(std::string_view bytes, size_t length);
void putLittleEndian(unsigned char* out, uint64_t value, int bytes);
uint32_t littleEndian32(std::string_view in, size_t at);

}  // namespace ksd
