#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "store/sealed_records.hpp"
#include "store/strong_file.hpp"

namespace ksd {

// The journal of a strong file, sealed at its record boundary: the journal
// is made as for a plain file, and each write (the whole tables, or one
// step) becomes one sealed record under the file's key. The record's number
// seals its place, so a step dropped, moved or cut is found.
class JournalSeal {
 public:
  explicit JournalSeal(std::shared_ptr<const StrongKey> key) : key_(std::move(key)) {}

  // The whole journal's bytes become a sealed file of one record;
  // wholeWritten() once it is on disk.
  void sealWhole(std::string& bytes);
  void wholeWritten() { records_ = 1; }
  // A step's bytes become the next record; stepWritten() once it is on disk.
  void sealStep(std::string& bytes);
  void stepWritten() { ++records_; }

  // The plain journal a sealed one holds, or why not.
  OpenedRecords open(std::string_view bytes) const;

 private:
  std::shared_ptr<const StrongKey> key_;
  uint64_t records_ = 0;  // on disk
  std::string sealed_;
};

}  // namespace ksd
