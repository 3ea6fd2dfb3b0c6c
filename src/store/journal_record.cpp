/*
 * Frames journal records with XXH3 checksums and takes them apart again. The header line is built
 * at the end of the output and parsed from the right, because the caller's fields may hold commas
 * themselves. Reading checks the line's sum before it believes the length, and the length before
 * it cuts out the payload.
 */
#include "store/journal_record.hpp"

// The library's header-only form: the hash is inlined where it is used.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include "model/integer_text.hpp"
#include "store/account_file_format.hpp"

namespace ksd {
namespace {

std::string markOf(std::string_view mark) {
  std::string quoted = "\"";
  quoted += mark;
  quoted += "\",";
  return quoted;
}

// Splits "rest,last" at its last comma; false when there is none.
bool splitLast(std::string_view text, std::string_view& rest, std::string_view& last) {
  const size_t comma = text.rfind(',');
  if (comma == std::string_view::npos) return false;
  rest = text.substr(0, comma);
  last = text.substr(comma + 1);
  return true;
}

}  // namespace

uint64_t contentChecksum(std::string_view bytes) {
  return XXH3_64bits(bytes.data(), bytes.size());
}

struct ContentChecksum::State {
  XXH3_state_t hash;
};

ContentChecksum::ContentChecksum() : state_(std::make_unique<State>()) {
  XXH3_64bits_reset(&state_->hash);
}

// Defined here because unique_ptr needs the complete State to delete it.
ContentChecksum::~ContentChecksum() = default;

void ContentChecksum::add(std::string_view piece) {
  XXH3_64bits_update(&state_->hash, piece.data(), piece.size());
}

uint64_t ContentChecksum::value() const {
  return XXH3_64bits_digest(&state_->hash);
}

void appendRecord(std::string& out, std::string_view mark, std::string_view fields,
                  std::string_view payload) {
  const size_t lineStart = out.size();
  out += markOf(mark);
  if (!fields.empty()) {
    out += fields;
    out += ',';
  }
  out += std::to_string(payload.size()) + "," + std::to_string(contentChecksum(payload));
  // Summed from lineStart, so records already in `out` do not count.
  const uint64_t lineSum = contentChecksum(std::string_view(out).substr(lineStart));
  out += "," + std::to_string(lineSum);
  out += kto::kLineEnd;
  out += payload;
}

RecordRead readRecord(std::string_view& rest, std::string_view mark, JournalRecord& record) {
  const std::string prefix = markOf(mark);
  const size_t end = rest.find(kto::kLineEnd);
  // Without a line end, bytes that agree with the mark as far as they go, even none, are a write
  // cut short.
  if (end == std::string_view::npos)
    return std::string_view(prefix).starts_with(rest.substr(0, prefix.size()))
               ? RecordRead::Unfinished
               : RecordRead::Damaged;
  const std::string_view line = rest.substr(0, end);
  std::string_view summed, sumText, head, lengthText, payloadSumText;
  // The size check catches `"S",5`, whose last comma belongs to the mark: remove_prefix below
  // would run past the end.
  if (!line.starts_with(prefix) || !splitLast(line, summed, sumText) ||
      summed.size() < prefix.size())
    return RecordRead::Damaged;
  const auto lineSum = parseInteger<uint64_t>(sumText);
  if (!lineSum || contentChecksum(summed) != *lineSum) return RecordRead::Damaged;
  // With mark S, `"S",1,2,5,77,99` leaves `1,2,5,77` here: payload sum 77, length 5, fields `1,2`.
  summed.remove_prefix(prefix.size());
  if (!splitLast(summed, head, payloadSumText)) return RecordRead::Damaged;
  if (!splitLast(head, record.fields, lengthText)) {
    lengthText = head;
    record.fields = {};
  }
  const auto length = parseInteger<uint64_t>(lengthText);
  const auto payloadSum = parseInteger<uint64_t>(payloadSumText);
  if (!length || !payloadSum) return RecordRead::Damaged;
  const std::string_view body = rest.substr(end + kto::kLineEnd.size());
  // The line's sum held, so the length is as written and missing bytes mean an unfinished write.
  if (body.size() < *length) return RecordRead::Unfinished;
  record.payload = body.substr(0, *length);
  if (contentChecksum(record.payload) != *payloadSum) return RecordRead::Damaged;
  // Only a sound record moves `rest`; its views point into the caller's bytes.
  rest = body.substr(*length);
  return RecordRead::Read;
}

}  // namespace ksd
