#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ksd {

// The framing of every record of the session journal: one line
//   "MARK",fields,length,checksum,lineChecksum
// then `length` bytes of payload. checksum is the payload's, lineChecksum
// the line's up to its last comma, so that a changed length never passes
// for a record cut short. fields are the caller's (comma-separated, may be
// empty); the payload is opaque here.
void appendRecord(std::string& out, std::string_view mark, std::string_view fields,
                  std::string_view payload);

struct JournalRecord {
  std::string_view fields;
  std::string_view payload;
};

enum class RecordRead {
  Read,
  Unfinished,  // the bytes end before the record does: its write did not end
  Damaged,     // anything else: not this mark, a checksum that fails
};

// Reads the record at the start of `rest` and moves `rest` past it.
RecordRead readRecord(std::string_view& rest, std::string_view mark, JournalRecord& record);

// The checksum of the journal's records and of the file version it applies to.
uint64_t contentChecksum(std::string_view bytes);

// The same checksum of bytes that come in pieces: after the pieces of some
// bytes, value() is their contentChecksum.
class ContentChecksum {
 public:
  ContentChecksum();
  ~ContentChecksum();
  ContentChecksum(const ContentChecksum&) = delete;
  ContentChecksum& operator=(const ContentChecksum&) = delete;

  void add(std::string_view piece);
  uint64_t value() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ksd
