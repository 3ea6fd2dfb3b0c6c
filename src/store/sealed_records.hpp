#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/strong_file.hpp"

namespace ksd {

// What the program keeps beside a strong file (its journal, its budget) is
// sealed too, as a run of records under the file's side key:
//
//   header  "KASSANDO SEALED\n", version (1), kind (one letter), the salt of
//           the strong file whose key seals it (16), BLAKE2b of the bytes
//           before (16): 50 bytes
//   record  length L (4, little endian), L with every bit flipped (4),
//           nonce (24), L sealed bytes
//
// A record's associated data is the header, its number from 0 and L, so
// that a record dropped, moved or cut short is found. The records are
// written one at a time (the journal appends its steps); the payload is
// what the records hold one after the other.
inline constexpr size_t kSealedHeaderBytes = 50;

enum class SealedKind : char { Journal = 'J', Budget = 'B' };

bool isSealedFile(std::string_view bytes);

// The header of a sealed file for this key.
std::string sealedHeader(const StrongKey& key, SealedKind kind);

// Appends record `number` holding `payload` to `out`.
void appendSealedRecord(const StrongKey& key, SealedKind kind, uint64_t number,
                        std::string_view payload, std::string& out);

// A whole sealed file of one record.
std::string sealSideFile(const StrongKey& key, SealedKind kind, std::string_view payload);

struct OpenedRecords {
  enum class Result {
    Opened,     // payload holds the records
    OtherFile,  // sealed for another version of the strong file (another salt)
    Damaged,    // not sealed, or a record changed
  };
  Result result = Result::Damaged;
  std::string payload;
  uint64_t records = 0;
  // A last record cut short (its write did not end) is left out.
  bool lastCut = false;
};

OpenedRecords openSealedRecords(const StrongKey& key, SealedKind kind, std::string_view bytes);

}  // namespace ksd
