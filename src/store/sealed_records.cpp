/*
 * Seals payloads as numbered, encrypted records behind a checksummed header, and opens such files
 * again. Writing and reading both build the associated data from header, record number and length,
 * so a record opens only in the file and place it was sealed for. Reading checks the header first,
 * then walks the records in order and adds each payload to the result. A tail cut short is
 * tolerated, while a record that fails its checks voids the whole result.
 */
#include "store/sealed_records.hpp"

#include <sodium.h>

#include <array>
#include <cstring>

namespace ksd {
namespace {

constexpr std::string_view kSealedMagic = "KASSANDO SEALED\n";
constexpr unsigned char kSealedVersion = 1;
constexpr size_t kKindAt = 17;
constexpr size_t kSaltAt = 18;
constexpr size_t kSumAt = kSaltAt + kStrongSaltBytes;
// Magic, version and kind take 18 bytes, the salt 16 and the checksum 16, which makes 50.
static_assert(kSumAt + 16 == kSealedHeaderBytes);
constexpr size_t kRecordHeadBytes = 8 + kStrongNonceBytes;

// The header, the record's number and its length.
std::string associatedData(std::string_view header, uint64_t number, uint32_t length) {
  std::string ad(header.substr(0, kSealedHeaderBytes));
  unsigned char tail[12];
  putLittleEndian(tail, number, 8);
  putLittleEndian(tail + 8, length, 4);
  ad.append(reinterpret_cast<const char*>(tail), sizeof tail);
  return ad;
}

}  // namespace

// Looks at the magic alone; a file that passes can still turn out damaged in openSealedRecords.
bool isSealedFile(std::string_view bytes) {
  return bytes.starts_with(kSealedMagic);
}

std::string sealedHeader(const StrongKey& key, SealedKind kind) {
  std::string h(kSealedHeaderBytes, '\0');
  h.replace(0, kSealedMagic.size(), kSealedMagic);
  h[kSealedMagic.size()] = static_cast<char>(kSealedVersion);
  h[kKindAt] = static_cast<char>(kind);
  std::memcpy(h.data() + kSaltAt, key.salt().data(), kStrongSaltBytes);
  const auto sum = headerChecksum(h, kSumAt);
  std::memcpy(h.data() + kSumAt, sum.data(), sum.size());
  return h;
}

void appendSealedRecord(const StrongKey& key, SealedKind kind, uint64_t number,
                        std::string_view payload, std::string& out) {
  // Rebuilt from key and kind, not read from `out`, so both must match the header the file begins
  // with, or the record will not open.
  const std::string header = sealedHeader(key, kind);
  const auto length = static_cast<uint32_t>(payload.size() + kStrongTagBytes);
  const size_t at = out.size();
  // Grown to its full size before the pointer is taken, since a later resize could move the bytes.
  // A 5-byte payload has length 21 with its 16-byte tag.
  out.resize(at + kRecordHeadBytes + length);
  auto* record = reinterpret_cast<unsigned char*>(out.data() + at);
  putLittleEndian(record, length, 4);
  // The flipped copy lets the reader tell a damaged length from a record that was cut short.
  putLittleEndian(record + 4, ~length, 4);
  randombytes_buf(record + 8, kStrongNonceBytes);
  const std::string ad = associatedData(header, number, length);
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      record + kRecordHeadBytes, nullptr, reinterpret_cast<const unsigned char*>(payload.data()),
      payload.size(), reinterpret_cast<const unsigned char*>(ad.data()), ad.size(), nullptr,
      record + 8, key.sideKey());
}

std::string sealSideFile(const StrongKey& key, SealedKind kind, std::string_view payload) {
  std::string out = sealedHeader(key, kind);
  appendSealedRecord(key, kind, 0, payload, out);
  return out;
}

OpenedRecords openSealedRecords(const StrongKey& key, SealedKind kind, std::string_view bytes) {
  using Result = OpenedRecords::Result;
  OpenedRecords opened;
  if (bytes.size() < kSealedHeaderBytes || !isSealedFile(bytes)) return opened;
  const auto sum = headerChecksum(bytes, kSumAt);
  if (sodium_memcmp(sum.data(), bytes.data() + kSumAt, sum.size()) != 0 ||
      static_cast<unsigned char>(bytes[kSealedMagic.size()]) != kSealedVersion ||
      bytes[kKindAt] != static_cast<char>(kind))
    return opened;
  // Compared only after the checksum has held, so a different salt means another strong file and
  // not a damaged header.
  if (sodium_memcmp(bytes.data() + kSaltAt, key.salt().data(), kStrongSaltBytes) != 0) {
    opened.result = Result::OtherFile;
    return opened;
  }
  const std::string_view header = bytes.substr(0, kSealedHeaderBytes);
  std::string_view rest = bytes.substr(kSealedHeaderBytes);
  while (!rest.empty()) {
    if (rest.size() < 8) {
      opened.lastCut = true;
      break;
    }
    const uint32_t length = littleEndian32(rest, 0);
    // Returns a fresh result, which is Damaged and drops the payload of the records opened so far.
    if (littleEndian32(rest, 4) != ~length || length < kStrongTagBytes) return {};
    if (rest.size() < kRecordHeadBytes + length) {
      opened.lastCut = true;
      break;
    }
    // The number is the count of records opened so far, so a dropped or moved record fails to
    // decrypt.
    const std::string ad = associatedData(header, opened.records, length);
    const size_t at = opened.payload.size();
    opened.payload.resize(at + length - kStrongTagBytes);
    const auto* record = reinterpret_cast<const unsigned char*>(rest.data());
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(opened.payload.data() + at), nullptr, nullptr,
            record + kRecordHeadBytes, length, reinterpret_cast<const unsigned char*>(ad.data()),
            ad.size(), record + 8, key.sideKey()) != 0)
      return {};
    ++opened.records;
    rest.remove_prefix(kRecordHeadBytes + length);
  }
  // A header with no complete record counts as Damaged; with at least one the result is Opened,
  // even when lastCut is set.
  opened.result = opened.records > 0 ? Result::Opened : Result::Damaged;
  return opened;
}

}  // namespace ksd
