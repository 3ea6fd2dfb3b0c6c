/*
 * Derives a set of subkeys from a password with libsodium and uses them to seal and open account
 * files. Sealing fills the header first, then its checksum, then encrypts, since each stage covers
 * bytes the one before has written. Opening goes the other way: the header is checked and its
 * parameters bounded, the key is compared by its check value, and only then is the content
 * decrypted. A caller needs the salt and parameters from readStrongHeader to derive the key, and
 * openStrongFile reads the header again for itself.
 */
#include "store/strong_file.hpp"

#include <sodium.h>

#include <cstring>

#include "platform/run_error.hpp"

namespace ksd {
namespace {

constexpr unsigned char kStrongVersion = 1;
// Each offset is the one before plus that field's size, for example 25 + 16 = 41 for the nonce and
// 41 + 24 = 65 for the check value. The assertion on kSumAt ties only the last one to the header
// size, so a resized field means moving all that follow.
constexpr size_t kVersionAt = 16;
constexpr size_t kPassesAt = 17;
constexpr size_t kMemoryAt = 21;
constexpr size_t kSaltAt = 25;
constexpr size_t kNonceAt = 41;
constexpr size_t kCheckAt = 65;
constexpr size_t kSumAt = 81;
static_assert(kSumAt + 16 == kStrongHeaderBytes);
static_assert(kStrongSaltBytes == crypto_pwhash_SALTBYTES);
static_assert(kStrongNonceBytes == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(kStrongTagBytes == crypto_aead_xchacha20poly1305_ietf_ABYTES);

// What a header may ask of the derivation: four times the default, so that
// a file from a later, costlier version still opens and a made-up header
// cannot claim all memory.
constexpr uint32_t kMostPasses = 64;
constexpr uint32_t kMostMemoryKiB = 1024 * 1024;
// libsodium states its minimum in bytes, while the header counts KiB.
constexpr uint32_t kLeastMemoryKiB = crypto_pwhash_MEMLIMIT_MIN / 1024;

// Subkeys of the derived key, one per use.
constexpr char kSubkeyContext[crypto_kdf_CONTEXTBYTES] = {'K', 'S', 'D', 'S', 'T', 'R', 'N', 'G'};
// These numbers enter the derivation as subkey ids. Changing one, or the context above, gives
// different keys for the same password and leaves existing files unopenable.
enum Subkey : uint64_t { FileKey = 1, SideKey = 2, CheckValue = 3 };

// sodium_init may be called repeatedly: it returns 1 when the library is already set up, and only
// a negative result is a failure.
void initialise() {
  if (sodium_init() < 0) throw RunError(err::kOutOfMemory, "libsodium");
}

template <size_t N>
void putBytes(std::string& out, size_t at, const std::array<unsigned char, N>& bytes) {
  std::memcpy(out.data() + at, bytes.data(), N);
}

template <size_t N>
std::array<unsigned char, N> bytesAt(std::string_view in, size_t at) {
  std::array<unsigned char, N> bytes;
  std::memcpy(bytes.data(), in.data() + at, N);
  return bytes;
}

bool acceptable(const StrongParameters& p) {
  return p.passes >= 1 && p.passes <= kMostPasses && p.memoryKiB >= kLeastMemoryKiB &&
         p.memoryKiB <= kMostMemoryKiB;
}

}  // namespace

bool isStrongFile(std::string_view bytes) {
  return bytes.starts_with(kStrongMagic);
}

std::optional<StrongHeader> readStrongHeader(std::string_view bytes) {
  initialise();
  // The length test comes first because the reads below use fixed offsets without bounds checks.
  // The least size is 97 + 16 = 113 bytes, a sealed empty file.
  if (bytes.size() < kStrongHeaderBytes + kStrongTagBytes || !isStrongFile(bytes))
    return std::nullopt;
  const auto sum = headerChecksum(bytes, kSumAt);
  if (sodium_memcmp(sum.data(), bytes.data() + kSumAt, sum.size()) != 0) return std::nullopt;
  if (static_cast<unsigned char>(bytes[kVersionAt]) != kStrongVersion) return std::nullopt;
  StrongHeader h;
  h.parameters = {littleEndian32(bytes, kPassesAt), littleEndian32(bytes, kMemoryAt)};
  if (!acceptable(h.parameters)) return std::nullopt;
  h.salt = bytesAt<kStrongSaltBytes>(bytes, kSaltAt);
  h.nonce = bytesAt<kStrongNonceBytes>(bytes, kNonceAt);
  h.check = bytesAt<kStrongCheckBytes>(bytes, kCheckAt);
  return h;
}

// Only reserves the 80 bytes for the three secrets; derive fills them before it hands the key out.
StrongKey::StrongKey(const StrongSalt& salt, const StrongParameters& parameters)
    : salt_(salt), parameters_(parameters), secret_(32 + 32 + kStrongCheckBytes) {}

std::shared_ptr<const StrongKey> StrongKey::derive(std::string_view password,
                                                   const StrongSalt& salt,
                                                   const StrongParameters& parameters) {
  initialise();
  auto key = std::make_shared<StrongKey>(salt, parameters);
  SecretBytes master(crypto_kdf_KEYBYTES);
  // libsodium wants the memory limit in bytes, so 262144 KiB becomes 268435456. Any failure of the
  // call is reported as lack of memory.
  if (crypto_pwhash(master.data(), master.size(), password.data(), password.size(), salt.data(),
                    parameters.passes, size_t{parameters.memoryKiB} * 1024,
                    crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw RunError(err::kOutOfMemory, "key derivation");
  unsigned char* out = key->secret_.data();
  // The offsets 0, 32 and 64 must match those in fileKey, sideKey and checkValue.
  crypto_kdf_derive_from_key(out, 32, FileKey, kSubkeyContext, master.data());
  crypto_kdf_derive_from_key(out + 32, 32, SideKey, kSubkeyContext, master.data());
  crypto_kdf_derive_from_key(out + 64, kStrongCheckBytes, CheckValue, kSubkeyContext,
                             master.data());
  return key;
}

std::shared_ptr<const StrongKey> StrongKey::create(std::string_view password,
                                                   const StrongParameters& parameters) {
  StrongSalt salt;
  // A fresh salt each time means that the same password gives different keys for two files.
  fillRandom(salt);
  return derive(password, salt, parameters);
}

bool StrongKey::opens(const StrongHeader& header) const {
  return sodium_memcmp(checkValue(), header.check.data(), kStrongCheckBytes) == 0;
}

std::string sealAccountFile(const StrongKey& key, std::string_view plain) {
  StrongNonce nonce;
  fillRandom(nonce);
  return sealAccountFile(key, plain, nonce);
}

// A nonce must not be used twice with the same key, or the encryption no longer protects either
// content.
std::string sealAccountFile(const StrongKey& key, std::string_view plain,
                            const StrongNonce& nonce) {
  std::string out(kStrongHeaderBytes + plain.size() + kStrongTagBytes, '\0');
  out.replace(0, kStrongMagic.size(), kStrongMagic);
  out[kVersionAt] = static_cast<char>(kStrongVersion);
  auto* header = reinterpret_cast<unsigned char*>(out.data());
  putLittleEndian(header + kPassesAt, key.parameters().passes, 4);
  putLittleEndian(header + kMemoryAt, key.parameters().memoryKiB, 4);
  putBytes(out, kSaltAt, key.salt());
  putBytes(out, kNonceAt, nonce);
  std::memcpy(out.data() + kCheckAt, key.checkValue(), kStrongCheckBytes);
  // Has to come after all the other header fields, because the checksum covers bytes 0 to 80.
  putBytes(out, kSumAt, headerChecksum(out, kSumAt));
  auto* sealed = reinterpret_cast<unsigned char*>(out.data() + kStrongHeaderBytes);
  // The finished header goes in as associated data, so changing any of its bytes afterwards makes
  // decryption fail. The tag is written directly behind the ciphertext.
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      sealed, nullptr, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
      reinterpret_cast<const unsigned char*>(out.data()), kStrongHeaderBytes, nullptr, nonce.data(),
      key.fileKey());
  return out;
}

std::optional<std::string> openStrongFile(const StrongKey& key, std::string_view bytes) {
  const std::optional<StrongHeader> header = readStrongHeader(bytes);
  if (!header || !key.opens(*header)) return std::nullopt;
  const std::string_view sealed = bytes.substr(kStrongHeaderBytes);
  // Cannot go below zero, as readStrongHeader has already refused anything shorter than header and
  // tag together.
  std::string plain(sealed.size() - kStrongTagBytes, '\0');
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(
          reinterpret_cast<unsigned char*>(plain.data()), nullptr, nullptr,
          reinterpret_cast<const unsigned char*>(sealed.data()), sealed.size(),
          reinterpret_cast<const unsigned char*>(bytes.data()), kStrongHeaderBytes,
          header->nonce.data(), key.fileKey()) != 0)
    return std::nullopt;
  return plain;
}

std::array<unsigned char, 16> headerChecksum(std::string_view bytes, size_t length) {
  std::array<unsigned char, 16> sum;
  crypto_generichash(sum.data(), sum.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                     length, nullptr, 0);
  return sum;
}

// Lowest byte first: 262144 (0x40000) in four bytes is 00 00 04 00.
void putLittleEndian(unsigned char* out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xff);
}

uint32_t littleEndian32(std::string_view in, size_t at) {
  uint32_t value = 0;
  // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended into the higher
  // bits.
  for (int i = 0; i < 4; ++i) value |= uint32_t{static_cast<unsigned char>(in[at + i])} << (8 * i);
  return value;
}

void fillRandom(std::span<unsigned char> bytes) {
  // StrongKey::create comes here before derive, so the library may not be set up yet.
  initialise();
  randombytes_buf(bytes.data(), bytes.size());
}

}  // namespace ksd
