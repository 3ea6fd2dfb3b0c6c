#include "store/session_journal.hpp"

#include <charconv>
#include <functional>

#include "store/account_file_format.hpp"
#include "store/account_file_reader.hpp"
#include "store/account_file_writer.hpp"

namespace ksd {
namespace {

constexpr std::string_view kJournalMark = "KSD-JOURNAL";

// Order matters, so that moving a value to another field changes the result.
void mix(uint64_t& h, uint64_t value) {
  h ^= value + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

void mixText(uint64_t& h, const std::string& text) {
  mix(h, std::hash<std::string_view>{}(text));
  mix(h, text.size());
}

void mixSlot(uint64_t& h, const EntrySlot& slot) {
  mixText(h, slot.date);
  mixText(h, slot.text);
  mixText(h, slot.key);
  mix(h, static_cast<uint64_t>(slot.amount));
}

std::optional<uint64_t> parseUnsigned(std::string_view text) {
  uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

uint64_t contentChecksum(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

JournalBase journalBaseOf(std::string_view loadedBytes) {
  if (loadedBytes.empty()) return {};
  return {loadedBytes.size(), contentChecksum(loadedBytes), 0};
}

uint64_t tablesFingerprint(const RunState& state) {
  uint64_t h = 0;
  mix(h, static_cast<uint64_t>(state.lastAccountIndex));
  mix(h, static_cast<uint64_t>(state.amountScale));
  for (int i = 0; i <= state.lastAccountIndex && i < static_cast<int>(state.accounts.size()); ++i) {
    const Account& a = state.account(i);
    mixText(h, a.name);
    mix(h, static_cast<uint64_t>(a.lastSlot));
    mix(h, static_cast<uint64_t>(a.standingCount));
    for (const std::string& text : a.keyTexts) mixText(h, text);
    for (int s = 1; s <= a.standingCount; ++s) mixSlot(h, a.slot(s));
    // The carry-forward counts even in an empty account: the file keeps it.
    for (int s = kCarryForwardSlot; s <= std::max(a.lastSlot, kCarryForwardSlot); ++s)
      mixSlot(h, a.slot(s));
  }
  return h;
}

bool formatJournal(const RunState& state, const JournalBase& base, const CodingKey* key,
                   std::string& out) {
  out.clear();
  out += '"';
  out += kJournalMark;
  out += "\",";
  // A coded file's key was built with its header date, so the journal keeps
  // that date; a new file has none yet.
  const std::string& date = state.lastAccessDate.empty() ? state.workingDate : state.lastAccessDate;
  std::string body;
  if (formatAccountFile(state, date, key, body)) return false;
  out += std::to_string(base.size) + "," + std::to_string(base.checksum) + "," +
         std::to_string(base.dueBooked) + "," + std::to_string(contentChecksum(body));
  out += kto::kLineEnd;
  out += body;
  return true;
}

std::optional<JournalContent> parseJournal(std::string_view bytes) {
  const size_t end = bytes.find(kto::kLineEnd);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view header = bytes.substr(0, end);
  const std::string mark = "\"" + std::string(kJournalMark) + "\",";
  if (!header.starts_with(mark)) return std::nullopt;
  header.remove_prefix(mark.size());
  // size, checksum, dueBooked, content
  std::optional<uint64_t> fields[4];
  for (size_t i = 0; i < 4; ++i) {
    const size_t comma = header.find(',');
    if ((comma == std::string_view::npos) != (i == 3)) return std::nullopt;
    fields[i] = parseUnsigned(header.substr(0, comma));
    if (!fields[i]) return std::nullopt;
    if (i < 3) header.remove_prefix(comma + 1);
  }
  const std::string_view body = bytes.substr(end + kto::kLineEnd.size());
  if (*fields[2] > kto::kMaxFieldValue16 || *fields[3] != contentChecksum(body))
    return std::nullopt;
  return JournalContent{{*fields[0], *fields[1], static_cast<int>(*fields[2])}, body};
}

LoadOutcome replayJournal(std::string_view accountFile, RunState& state, const CodingKey* key) {
  RunState scratch = state;
  AccountFileReader reader(accountFile);
  LoadOutcome outcome = reader.readHeader(scratch);
  if (!outcome.loaded()) return outcome;
  if (reader.header().coded() && (!key || !reader.opensWith(*key)))
    return LoadOutcome::wrongPassword();
  outcome = reader.readAccounts(scratch, reader.header().coded() ? key : nullptr, nullptr);
  if (outcome.loaded()) state = std::move(scratch);
  return outcome;
}

}  // namespace ksd
