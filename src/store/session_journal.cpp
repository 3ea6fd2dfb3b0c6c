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

constexpr std::string_view kJournalMark = "KSD-JOURNAL2";
constexpr std::string_view kStepMark = "KSD-STEP";
// The first bytes of a journal of the program before steps held lines.
constexpr std::string_view kOlderJournalStart = "\"KSD-JOURNAL\",";
constexpr size_t kPlaceFields = 7;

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

namespace {

// A coded file's key was built with its header date, so the journal keeps
// that date; a new file has none yet.
const std::string& headerDateOf(const RunState& state) {
  return state.lastAccessDate.empty() ? state.workingDate : state.lastAccessDate;
}

// The comma-separated unsigned numbers of a record's fields; nullopt when
// one is not a number.
std::optional<std::vector<uint64_t>> numbersOf(std::string_view text) {
  std::vector<uint64_t> numbers;
  for (;;) {
    const size_t comma = text.find(',');
    auto value = parseInteger<uint64_t>(text.substr(0, comma));
    if (!value) return std::nullopt;
    numbers.push_back(*value);
    if (comma == std::string_view::npos) return numbers;
    text.remove_prefix(comma + 1);
  }
}

// An account that changed only in part, as a step writes it: its name, key
// texts and carry-forward, its standing list when that changed, and as its
// ledger the first `front` lines, then slots from..last.
Account changedPart(const Account& a, int front, int from, int last, bool standing) {
  Account part;
  part.name = a.name;
  part.keyTexts = a.keyTexts;
  part.lastSlot = kCarryForwardSlot + front + (last - from + 1);
  part.slots = SlotTable(part.lastSlot + 1);
  if (standing) {
    part.standingCount = a.standingCount;
    for (int s = 1; s <= a.standingCount; ++s) part.standing(s) = a.standing(s);
  }
  part.carryForward() = a.carryForward();
  for (int n = 1; n <= front; ++n) part.line(n) = a.line(n);
  for (int s = from; s <= last; ++s) part.slot(kFirstLedgerSlot + front + s - from) = a.slot(s);
  return part;
}

}  // namespace

bool formatJournal(const RunState& state, const JournalBase& base, const CodingKey* key,
                   std::string& out) {
  const FormattedFile formatted = formatAccountFile(state, headerDateOf(state), key);
  if (!formatted.written()) return false;
  out.clear();
  appendRecord(out, kJournalMark,
               std::to_string(base.size) + "," + std::to_string(base.checksum) + "," +
                   std::to_string(base.dueBooked),
               formatted.bytes());
  return true;
}

bool formatJournalStep(const RunState& state, const std::vector<int>& accounts,
                       const CodingKey* key, std::string& out) {
  std::vector<Account> parts;
  parts.reserve(accounts.size());  // `written` points into it
  std::vector<const Account*> written;
  std::string places;
  bool keyTexts = false;
  for (int i : accounts) {
    const Account& a = state.account(i);
    const ChangedSlots& c = a.changedSlots;
    // An empty account is written whole: it is small, and the file keeps
    // its carry-forward and standing list in its own way.
    if (c.whole || a.empty()) {
      written.push_back(&a);
      keyTexts = true;
      places += "," + std::to_string(i) + ",0,0,0,0,0,0";
      continue;
    }
    // At least one line, so that the part is an account with a ledger.
    const int from = std::min(c.ledger() ? c.ledgerFrom : a.lastSlot, a.lastSlot);
    const int to = std::min(std::max(c.ledger() ? c.ledgerTo : from, from), a.slotLimit() - 1);
    parts.push_back(changedPart(a, c.unfoldedFront, from, std::min(to, a.lastSlot), c.standing));
    written.push_back(&parts.back());
    for (int field : {i, c.foldedFront, c.unfoldedFront, from, to, a.lastSlot})
      places += "," + std::to_string(field);
    places += c.standing ? ",1" : ",0";
  }
  const FormattedFile formatted =
      formatAccounts(written, state.amountScale, headerDateOf(state), key, keyTexts);
  if (!formatted.written()) return false;
  out.clear();
  appendRecord(out, kStepMark,
               std::to_string(state.lastAccountIndex) + (keyTexts ? ",1" : ",0") + places,
               formatted.bytes());
  return true;
}

namespace {

std::optional<JournalStep> stepOf(const JournalRecord& record) {
  auto numbers = numbersOf(record.fields);
  if (!numbers || numbers->size() < 2 || (numbers->size() - 2) % kPlaceFields != 0)
    return std::nullopt;
  const std::vector<uint64_t>& n = *numbers;
  if (n[0] >= kMaxAccounts || n[1] > 1) return std::nullopt;
  JournalStep step;
  step.lastAccountIndex = static_cast<int>(n[0]);
  step.keyTexts = n[1] == 1;
  for (size_t at = 2; at < n.size(); at += kPlaceFields) {
    if (n[at] >= kMaxAccounts || n[at + 6] > 1) return std::nullopt;
    for (size_t k = 1; k <= 5; ++k)
      if (n[at + k] > kto::kMaxFieldValue16) return std::nullopt;
    const auto field = [&](size_t k) { return static_cast<int>(n[at + k]); };
    step.places.push_back(
        {field(0), field(1), field(2), field(3), field(4), field(5), n[at + 6] == 1});
  }
  if (step.places.empty()) return std::nullopt;
  return step;
}

}  // namespace

bool isOlderJournal(std::string_view bytes) {
  return bytes.starts_with(kOlderJournalStart);
}

std::optional<JournalContent> parseJournal(std::string_view bytes) {
  JournalRecord record;
  if (readRecord(bytes, kJournalMark, record) != RecordRead::Read) return std::nullopt;
  // size, checksum, dueBooked
  auto base = numbersOf(record.fields);
  if (!base || base->size() != 3 || (*base)[2] > kto::kMaxFieldValue16) return std::nullopt;
  JournalContent content{
      {(*base)[0], (*base)[1], static_cast<int>((*base)[2])}, record.payload, {}};
  while (!bytes.empty()) {
    const RecordRead read = readRecord(bytes, kStepMark, record);
    if (read == RecordRead::Damaged) return std::nullopt;
    if (read == RecordRead::Unfinished) break;
    auto step = stepOf(record);
    if (!step) return std::nullopt;
    step->accountFile = record.payload;
    content.steps.push_back(std::move(*step));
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

namespace {

// Takes the first `lines` lines off the ledger; false when it has fewer.
bool foldFront(Account& a, int lines) {
  if (lines == 0) return true;
  if (lines > a.lineCount()) return false;
  for (int s = kFirstLedgerSlot; s <= a.lastSlot - lines; ++s)
    a.slot(s) = std::move(a.slot(s + lines));
  for (int s = a.lastSlot - lines + 1; s <= a.lastSlot; ++s) a.slot(s).clear();
  a.lastSlot -= lines;
  return true;
}

// Moves the lines down by as many slots as `part` has lines for the front,
// and puts those in; false when they would not fit.
bool unfoldFront(Account& a, Account& part, int lines) {
  if (lines == 0) return true;
  const int last = std::max(a.lastSlot, kCarryForwardSlot);
  if (last + lines >= a.slotLimit() - 1 || part.lastSlot < kCarryForwardSlot + lines) return false;
  for (int s = last; s >= kFirstLedgerSlot; --s) a.slot(s + lines) = std::move(a.slot(s));
  for (int k = 0; k < lines; ++k)
    std::swap(a.slot(kFirstLedgerSlot + k), part.slot(kFirstLedgerSlot + k));
  a.lastSlot = last + lines;
  return true;
}

// Puts the lines of `part` (read from a step) into place in `a`; false when
// they do not fit the account as it is: a gap before them, lines after them
// that nothing wrote, a standing list where the step has none.
bool applyLines(Account& a, Account& part, const StepPlace& place, bool keyTexts) {
  if (!foldFront(a, place.folded) || !unfoldFront(a, part, place.unfolded)) return false;
  const int oldLast = std::max(a.lastSlot, kCarryForwardSlot);
  const int last = place.lastSlot;
  if (place.from < kFirstLedgerSlot || place.to < place.from || place.to >= a.slotLimit() ||
      last < place.from || last >= a.slotLimit() - 1 || place.from > oldLast + 1 ||
      last > std::max(oldLast, place.to))
    return false;
  const int lines = std::min(place.to, last) - place.from + 1;
  if (part.lastSlot != kCarryForwardSlot + place.unfolded + lines) return false;
  if (place.standing) {
    for (int s = 1; s <= kMaxStanding; ++s) std::swap(a.slot(s), part.slot(s));
    a.standingCount = part.standingCount;
  } else if (part.standingCount != 0) {
    return false;
  }
  std::swap(a.name, part.name);
  std::swap(a.carryForward(), part.carryForward());
  if (keyTexts) std::swap(a.keyTexts, part.keyTexts);
  for (int k = 0; k < lines; ++k)
    std::swap(a.slot(place.from + k), part.slot(kFirstLedgerSlot + place.unfolded + k));
  for (int s = last + 1; s <= std::max(oldLast, place.to); ++s) a.slot(s).clear();
  a.lastSlot = last;
  a.textIndex.markStale();
  a.keptBalance = {};
  return true;
}

}  // namespace

LoadOutcome replayJournal(const JournalContent& content, RunState& state, const CodingKey* key) {
  RunState replayed = state;
  LoadOutcome outcome = replayJournal(content.accountFile, replayed, key);
  if (!outcome.loaded() || content.steps.empty()) {
    if (outcome.loaded()) state = std::move(replayed);
    return outcome;
  }
  // Each step's accounts are read as a file of their own into scratch tables
  // of the run's dimensions and put into place.
  RunState part;
  part.accountCountSetting = state.accountCountSetting;
  part.slotLimit = state.slotLimit;
  part.dimensionTables();
  const int accounts = static_cast<int>(replayed.accounts.size());
  for (const JournalStep& step : content.steps) {
    if (step.lastAccountIndex >= accounts)
      return LoadOutcome::damaged(0, "journal step beyond the accounts");
    outcome = replayJournal(step.accountFile, part, key);
    if (!outcome.loaded()) return outcome;
    if (part.lastAccountIndex + 1 != static_cast<int>(step.places.size()))
      return LoadOutcome::damaged(0, "journal step with other accounts");
    for (size_t k = 0; k < step.places.size(); ++k) {
      const StepPlace& place = step.places[k];
      if (place.account >= accounts)
        return LoadOutcome::damaged(0, "journal step beyond the accounts");
      Account& a = replayed.account(place.account);
      Account& read = part.account(static_cast<int>(k));
      if (place.from == 0)
        std::swap(a, read);
      else if (!applyLines(a, read, place, step.keyTexts))
        return LoadOutcome::damaged(0, "journal step that does not fit the tables");
    }
    replayed.lastAccountIndex = step.lastAccountIndex;
  }
  state = std::move(replayed);
  return outcome;
}

}  // namespace ksd
