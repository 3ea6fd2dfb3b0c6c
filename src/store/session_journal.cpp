#include "store/session_journal.hpp"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "model/integer_text.hpp"
#include "store/account_file_format.hpp"
#include "store/account_file_reader.hpp"
#include "store/account_file_writer.hpp"

namespace ksd {
namespace {

constexpr std::string_view kJournalMark = "KSD-JOURNAL";
constexpr std::string_view kStepMark = "\"KSD-STEP\",";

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
  const FormattedFile formatted = formatAccountFile(state, date, key);
  if (!formatted.written()) return false;
  const std::string& body = formatted.bytes();
  out += std::to_string(base.size) + "," + std::to_string(base.checksum) + "," +
         std::to_string(base.dueBooked) + "," + std::to_string(contentChecksum(body));
  out += kto::kLineEnd;
  out += body;
  return true;
}

bool formatJournalStep(const RunState& state, const std::vector<int>& accounts,
                       const CodingKey* key, std::string& out) {
  // The changed accounts as a file of their own, coded like the journal.
  std::vector<const Account*> part;
  for (int i : accounts) part.push_back(&state.account(i));
  const std::string& date = state.lastAccessDate.empty() ? state.workingDate : state.lastAccessDate;
  const FormattedFile formatted = formatAccounts(part, state.amountScale, date, key);
  if (!formatted.written()) return false;
  const std::string& body = formatted.bytes();
  std::string indexes;
  for (int i : accounts) indexes += static_cast<char>('0' + i);
  out = std::string(kStepMark) + std::to_string(body.size()) + "," +
        std::to_string(contentChecksum(body)) + "," + std::to_string(state.lastAccountIndex) + "," +
        indexes;
  out += "," + std::to_string(contentChecksum(out));
  out += kto::kLineEnd;
  out += body;
  return true;
}

namespace {

// The comma-separated unsigned numbers of a header line's rest; nullopt when
// there are not exactly `count` of them.
std::optional<std::vector<uint64_t>> numberFields(std::string_view text, size_t count) {
  std::vector<uint64_t> fields;
  for (size_t i = 0; i < count; ++i) {
    const size_t comma = text.find(',');
    if ((comma == std::string_view::npos) != (i + 1 == count)) return std::nullopt;
    auto value = parseInteger<uint64_t>(text.substr(0, comma));
    if (!value) return std::nullopt;
    fields.push_back(*value);
    if (i + 1 < count) text.remove_prefix(comma + 1);
  }
  return fields;
}

enum class StepRead { Read, Unfinished, Damaged };

// One step at the start of `rest`; Unfinished when the bytes end before the
// step does (the write of the last step did not end).
StepRead readStep(std::string_view& rest, JournalStep& step) {
  const size_t end = rest.find(kto::kLineEnd);
  if (end == std::string_view::npos)
    return kStepMark.starts_with(rest.substr(0, kStepMark.size())) ? StepRead::Unfinished
                                                                   : StepRead::Damaged;
  std::string_view header = rest.substr(0, end);
  if (!header.starts_with(kStepMark)) return StepRead::Damaged;
  // The line's own checksum: a changed length must not pass for a step cut short.
  const size_t sumComma = header.rfind(',');
  if (sumComma < kStepMark.size()) return StepRead::Damaged;
  auto sum = parseInteger<uint64_t>(header.substr(sumComma + 1));
  if (!sum || contentChecksum(header.substr(0, sumComma)) != *sum) return StepRead::Damaged;
  header = header.substr(kStepMark.size(), sumComma - kStepMark.size());
  const size_t lastComma = header.rfind(',');
  if (lastComma == std::string_view::npos) return StepRead::Damaged;
  const std::string_view indexes = header.substr(lastComma + 1);
  auto fields = numberFields(header.substr(0, lastComma), 3);
  if (!fields || indexes.empty() || (*fields)[2] >= kMaxAccounts) return StepRead::Damaged;
  step.accounts.clear();
  for (char c : indexes) {
    if (c < '0' || c > '9') return StepRead::Damaged;
    step.accounts.push_back(c - '0');
  }
  step.lastAccountIndex = static_cast<int>((*fields)[2]);
  const std::string_view body = rest.substr(end + kto::kLineEnd.size());
  if (body.size() < (*fields)[0]) return StepRead::Unfinished;
  step.accountFile = body.substr(0, (*fields)[0]);
  if (contentChecksum(step.accountFile) != (*fields)[1]) return StepRead::Damaged;
  rest = body.substr((*fields)[0]);
  return StepRead::Read;
}

// Where the tables end: the first line start (or the end) after which the
// steps begin and up to which the checksum is the one of the header.
std::optional<size_t> endOfTables(std::string_view body, uint64_t checksum) {
  uint64_t h = contentChecksum("");
  for (size_t at = 0;; ++at) {
    const bool lineStart = at == 0 || (at >= 2 && body.substr(at - 2, 2) == kto::kLineEnd);
    // The end, a step, or the start of one whose write did not end.
    if (h == checksum && (at == body.size() ||
                          (lineStart && kStepMark.starts_with(body.substr(at, kStepMark.size())))))
      return at;
    if (at == body.size()) return std::nullopt;
    h ^= static_cast<unsigned char>(body[at]);
    h *= 1099511628211ull;
  }
}

}  // namespace

std::optional<JournalContent> parseJournal(std::string_view bytes) {
  const size_t end = bytes.find(kto::kLineEnd);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view header = bytes.substr(0, end);
  const std::string mark = "\"" + std::string(kJournalMark) + "\",";
  if (!header.starts_with(mark)) return std::nullopt;
  header.remove_prefix(mark.size());
  // size, checksum, dueBooked, content
  auto fields = numberFields(header, 4);
  if (!fields || (*fields)[2] > kto::kMaxFieldValue16) return std::nullopt;
  const std::string_view body = bytes.substr(end + kto::kLineEnd.size());
  auto tablesEnd = endOfTables(body, (*fields)[3]);
  if (!tablesEnd) return std::nullopt;
  JournalContent content{
      {(*fields)[0], (*fields)[1], static_cast<int>((*fields)[2])}, body.substr(0, *tablesEnd), {}};
  std::string_view rest = body.substr(*tablesEnd);
  while (!rest.empty()) {
    JournalStep step;
    const StepRead read = readStep(rest, step);
    if (read == StepRead::Damaged) return std::nullopt;
    if (read == StepRead::Unfinished) break;
    content.steps.push_back(std::move(step));
  }
  return content;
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

LoadOutcome replayJournal(const JournalContent& content, RunState& state, const CodingKey* key) {
  RunState replayed = state;
  LoadOutcome outcome = replayJournal(content.accountFile, replayed, key);
  if (!outcome.loaded() || content.steps.empty()) {
    if (outcome.loaded()) state = std::move(replayed);
    return outcome;
  }
  // Each step's accounts are read as a file of their own into scratch tables
  // of the run's dimensions and swapped into place.
  RunState part;
  part.accountCountSetting = state.accountCountSetting;
  part.slotLimit = state.slotLimit;
  part.dimensionTables();
  for (const JournalStep& step : content.steps) {
    if (step.lastAccountIndex >= static_cast<int>(replayed.accounts.size()))
      return LoadOutcome::damaged(0, "journal step beyond the accounts");
    outcome = replayJournal(step.accountFile, part, key);
    if (!outcome.loaded()) return outcome;
    if (part.lastAccountIndex + 1 != static_cast<int>(step.accounts.size()))
      return LoadOutcome::damaged(0, "journal step with other accounts");
    for (size_t k = 0; k < step.accounts.size(); ++k) {
      if (step.accounts[k] >= static_cast<int>(replayed.accounts.size()))
        return LoadOutcome::damaged(0, "journal step beyond the accounts");
      std::swap(replayed.account(step.accounts[k]), part.account(static_cast<int>(k)));
    }
    replayed.lastAccountIndex = step.lastAccountIndex;
  }
  state = std::move(replayed);
  return outcome;
}

}  // namespace ksd
