/*
 * Turns the bytes of an account file, plain or coded, into the account tables of a RunState. The
 * header comes first: its check value tells whether the body is coded, and its layout slot and
 * account index steer the reading of the body. The body is one pass in file order, first the
 * accounts with their entries, then the key texts, all through the one scanner. The helpers for
 * the next line hide the difference between plain and coded lines; the views they give must be
 * used before another line is read. Damage found on the way is thrown as FileDamage and becomes a
 * LoadOutcome in the two public reading methods.
 */
#include "store/account_file_reader.hpp"

#include <algorithm>

#include <limits>

#include "store/account_file_format.hpp"

namespace ksd {
namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
// The carry-forward may have grown beyond 32 bits by folding.
constexpr int64_t kCarryForwardMax = 999999999999999999;

// The header date is the working date of the save, always tt.mm.jj; it
// becomes the last access date and the key date of a coded file.
bool isHeaderDate(std::string_view d) {
  // Only the shape counts, not the calendar: 99.99.99 passes, 1.2.25 does not.
  if (d.size() != kto::kDateLength) return false;
  for (size_t i = 0; i < d.size(); ++i) {
    bool dot = i == 2 || i == 5;
    if (dot ? d[i] != '.' : (d[i] < '0' || d[i] > '9')) return false;
  }
  return true;
}

// Gets the last character of the date item, which is the year's last digit when no mark follows;
// whatever equals neither mark falls to kLayoutSlot20.
int layoutSlotOf(char mark) {
  if (mark == kto::kLayoutMarkCurrent) return kto::kLayoutSlotCurrent;
  if (mark == kto::kLayoutMark40) return kto::kLayoutSlot40;
  return kto::kLayoutSlot20;
}

// Splits a decoded line at its last three '~': the first field keeps any
// '~' typed into it.
bool splitFromRight(std::string_view line, std::string_view& first, std::string_view& a,
                    std::string_view& b, std::string_view& c) {
  // "A~B~x~ 52~ 2" gives first "A~B", a "x", b " 52" and c " 2".
  size_t t3 = line.rfind(kto::kFieldSeparator);
  // With a separator at position 0, t3 - 1 would wrap round to npos and the next rfind would
  // search the whole line again.
  if (t3 == std::string_view::npos || t3 == 0) return false;
  size_t t2 = line.rfind(kto::kFieldSeparator, t3 - 1);
  if (t2 == std::string_view::npos || t2 == 0) return false;
  size_t t1 = line.rfind(kto::kFieldSeparator, t2 - 1);
  if (t1 == std::string_view::npos) return false;
  first = line.substr(0, t1);
  a = line.substr(t1 + 1, t2 - t1 - 1);
  b = line.substr(t2 + 1, t3 - t2 - 1);
  c = line.substr(t3 + 1);
  return true;
}

// Date first, amount last, key second last: the text between keeps any '~'.
bool splitEntry(std::string_view line, std::string_view& date, std::string_view& text,
                std::string_view& key, std::string_view& amount) {
  size_t t1 = line.find(kto::kFieldSeparator);
  size_t t3 = line.rfind(kto::kFieldSeparator);
  if (t1 == std::string_view::npos || t3 == t1) return false;
  // t3 lies behind t1 here, so this search finds t1 at the latest and never gives npos; finding t1
  // itself means the line has only two separators.
  size_t t2 = line.rfind(kto::kFieldSeparator, t3 - 1);
  if (t2 == t1) return false;
  date = line.substr(0, t1);
  text = line.substr(t1 + 1, t2 - t1 - 1);
  key = line.substr(t2 + 1, t3 - t2 - 1);
  amount = line.substr(t3 + 1);
  return true;
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Key texts written by some earlier versions end in " 0" or " 1".
void dropVersionSuffix(std::string& keyText) {
  // At most one suffix goes: "x 0 1" becomes "x 0".
  if (endsWith(keyText, " 0") || endsWith(keyText, " 1")) keyText.resize(keyText.size() - 2);
}

void resetAccounts(RunState& state) {
  for (auto& account : state.accounts) account.reset();
}

struct SlotCounts {
  int lastSlot = 0;
  int standingCount = 0;
};

// lastSlot and standingCount as the tables take them: converted from an
// earlier layout, and checked against what the slot model allows.
std::optional<SlotCounts> slotCountsOf(std::string_view lastSlotText, std::string_view standingText,
                                       int layoutSlot) {
  auto lastSlot = parseFileNumber(lastSlotText, 0, kto::kMaxFieldValue16);
  auto standing = parseFileNumber(standingText, 0, kMaxStanding);
  if (!lastSlot || !standing) return std::nullopt;
  // The shift keeps the distance to the carry-forward: if that stood in slot 40 and now stands in
  // 50, a stored 45 becomes 55, five slots behind it in both layouts.
  int last = static_cast<int>(*lastSlot);
  // An empty account stays empty in every layout.
  if (last > 0) last += kto::kLayoutSlotCurrent - layoutSlot;
  // An account that is not empty reaches at least its carry-forward, so a smaller value is damage,
  // not a short account.
  if (last > 0 && last < kCarryForwardSlot) return std::nullopt;
  return SlotCounts{last, static_cast<int>(*standing)};
}

}  // namespace

// Only a letter, a blank and exactly two digits are joined; "D 1" and "D 123" stay as they are.
void normaliseKey(std::string& key) {
  bool letter =
      key.size() == 4 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= 'a' && key[0] <= 'z'));
  if (letter && key[1] == ' ' && key[2] >= '0' && key[2] <= '9' && key[3] >= '0' && key[3] <= '9')
    key.erase(1, 1);
}

AccountFileReader::AccountFileReader(std::string_view bytes) : scanner_(bytes) {}

// Both fields of the state are cleared first and set only once the whole line has passed, so a
// damaged header leaves index 0 and an empty date. A file with too many accounts is refused after
// they are set, so the state then holds its values.
LoadOutcome AccountFileReader::readHeader(RunState& state) {
  state.lastAccountIndex = 0;
  state.lastAccessDate.clear();
  try {
    scanner_.readPlainLine(plain_);
    if (plain_.count != 3) scanner_.damaged("Kopfzeile unvollständig");
    std::string_view dateItem = plain_.items[0].text;
    // The oldest layout may end the date item without a mark.
    if (dateItem.size() < kto::kDateLength || dateItem.size() > kto::kHeaderDateItemLength ||
        !isHeaderDate(dateItem.substr(0, kto::kDateLength)))
      scanner_.damaged("Datum im Kopf falsch");
    auto index = parseFileNumber(plain_.items[1].text, 0, kto::kMaxLastAccountIndex);
    auto check = parseFileNumber(plain_.items[2].text, kInt32Min, kInt32Max);
    // A quoted number is damage even when its digits would parse.
    if (!index || plain_.items[1].quoted) scanner_.damaged("Kontenzahl falsch");
    if (!check || plain_.items[2].quoted) scanner_.damaged("Prüfzahl falsch");
    header_.lastAccessDate = dateItem.substr(0, kto::kDateLength);
    header_.layoutSlot = layoutSlotOf(dateItem.back());
    header_.lastAccountIndex = static_cast<int>(*index);
    header_.checkValue = static_cast<int32_t>(*check);
  } catch (const FileDamage& d) {
    return LoadOutcome::damaged(d.line, d.reason);
  }
  state.lastAccessDate = header_.lastAccessDate;
  state.lastAccountIndex = header_.lastAccountIndex;
  // The index counts from 0, the setting from 1: with a setting of 10, index 9 is the highest
  // accepted.
  if (header_.lastAccountIndex > state.accountCountSetting - 1)
    return LoadOutcome::tooManyAccounts(header_.lastAccountIndex);
  return LoadOutcome::ok();
}

// Needs readHeader first; until then checkValue is 0.
bool AccountFileReader::opensWith(const CodingKey& key) const {
  return checkNumber(key) == header_.checkValue;
}

// The writer codes all lines with one KeyStream in file order, so they are decoded in that order
// with none left out.
void AccountFileReader::decodeNext(FileScanner& in, KeyStream& keys) {
  in.readCodedItem(coded_);
  keys.decodeLine(coded_, decoded_);
}

AccountFileReader::AccountLine AccountFileReader::nextAccountLine(FileScanner& in,
                                                                  KeyStream* keys) {
  AccountLine line;
  if (keys) {
    decodeNext(in, *keys);
    if (!splitFromRight(decoded_, line.name, line.flag, line.lastSlot, line.standingCount))
      in.damaged("Kontozeile unvollständig");
    return line;
  }
  // Only plain files have a separator line before each account; it must be a single item, but its
  // text is not compared.
  in.readPlainLine(plain_);
  if (plain_.count != 1) in.damaged("Trennzeile erwartet");
  in.readPlainLine(plain_);
  if (plain_.count != 4) in.damaged("Kontozeile unvollständig");
  if (plain_.items[2].quoted || plain_.items[3].quoted) in.damaged("Zahl erwartet");
  return {plain_.items[0].text, plain_.items[1].text, plain_.items[2].text, plain_.items[3].text};
}

AccountFileReader::EntryLine AccountFileReader::nextEntryLine(FileScanner& in, KeyStream* keys) {
  EntryLine line;
  if (keys) {
    decodeNext(in, *keys);
    if (!splitEntry(decoded_, line.date, line.text, line.key, line.amount))
      in.damaged("Buchungszeile unvollständig");
    return line;
  }
  in.readPlainLine(plain_);
  if (plain_.count != 4) in.damaged("Buchungszeile unvollständig");
  if (plain_.items[3].quoted) in.damaged("Zahl erwartet");
  return {plain_.items[0].text, plain_.items[1].text, plain_.items[2].text, plain_.items[3].text};
}

// A coded key text is the whole decoded line, so a '~' in it needs no care.
std::string_view AccountFileReader::nextKeyText(FileScanner& in, KeyStream* keys) {
  if (keys) {
    decodeNext(in, *keys);
    return decoded_;
  }
  in.readPlainLine(plain_);
  if (plain_.count != 1) in.damaged("Schlüsseltext erwartet");
  return plain_.items[0].text;
}

// Call it only after readHeader gave ok: the scanner then stands behind the header, and
// lastAccountIndex is known to fit the run's accounts.
LoadOutcome AccountFileReader::readAccounts(RunState& state, const CodingKey* key,
                                            FileProgress* progress, BookingTexts texts) {
  const ProgressEnd ended{progress};
  resetAccounts(state);
  state.amountScale = 100;
  std::optional<KeyStream> stream;
  if (key) stream.emplace(*key);
  // From here on a null pointer means plain lines; the helpers choose by it.
  KeyStream* keys = stream ? &*stream : nullptr;
  FileScanner& in = scanner_;
  try {
    for (int i = 0; i <= header_.lastAccountIndex; ++i) {
      Account& account = state.account(i);
      // The writer restarts its key stream at the same place, before the first account line.
      if (keys && i == 0) keys->restart();
      AccountLine line = nextAccountLine(in, keys);
      if (line.name.size() > kto::kMaxNameLength) in.damaged("Kontoname zu lang");
      auto counts = slotCountsOf(line.lastSlot, line.standingCount, header_.layoutSlot);
      if (!counts) in.damaged("Kontozeile: Wert außerhalb des Bereichs");
      // The writer repeats the flag in every account line; the first account's alone sets the
      // scale for the whole run.
      if (i == 0 && line.flag == kto::kDecimalsFlag1) state.amountScale = 1;
      // With a slotLimit of 300, slot 298 is the last accepted. This comes before any entry of the
      // account is stored; accounts already read are emptied again.
      if (counts->lastSlot > state.slotLimit - 2) {
        resetAccounts(state);
        return LoadOutcome::tooManySlots(counts->lastSlot);
      }
      // Copied now, because reading the first entry reuses the buffers behind the views in line.
      account.name.assign(line.name);
      account.lastSlot = counts->lastSlot;
      account.standingCount = counts->standingCount;
      if (progress) progress->startAccount(account.name);

      for (int j = 1; j <= account.lastSlot; ++j) {
        if (progress) progress->atSlot(j - kCarryForwardSlot);
        // These slots have no line in the file. With 3 standing entries and lastSlot 52, lines are
        // read for slots 1 to 3 and 50 to 52; reading one for slot 4 would shift all that follow.
        if (j > account.standingCount && j < kCarryForwardSlot) continue;
        EntryLine entry = nextEntryLine(in, keys);
        if (entry.date.size() > kto::kDateLength) in.damaged("Datum zu lang");
        if (entry.text.size() > kto::kMaxTextLength) in.damaged("Text zu lang");
        if (entry.key.size() > kto::kMaxKeyLength) in.damaged("Schlüssel zu lang");
        bool carry = j == kCarryForwardSlot;
        // The same limits as the writer's fitsFile: the wide range for the carry-forward alone, 32
        // bits for the other slots.
        auto amount = parseFileNumber(entry.amount, carry ? -kCarryForwardMax : kInt32Min,
                                      carry ? kCarryForwardMax : kInt32Max);
        if (!amount) in.damaged("Betrag falsch");
        EntrySlot& slot = account.slot(j);
        slot.date.assign(entry.date);
        if (texts == BookingTexts::Kept) slot.text.assign(entry.text);
        slot.key.assign(entry.key);
        normaliseKey(slot.key);
        slot.amount = *amount;
      }
      // lastSlot 50 is how an emptied account keeps its carry-forward.
      if (account.lastSlot == kCarryForwardSlot) account.lastSlot = 0;
      // Standing entries of an account written without lines were never stored.
      if (account.lastSlot == 0 && counts->lastSlot == 0) account.standingCount = 0;
    }

    for (int i = 0; i <= header_.lastAccountIndex; ++i) {
      for (auto& keyText : state.account(i).keyTexts) {
        // The file may end before or among the key texts, as one written without them does; the
        // rest stay as resetAccounts left them.
        if (!in.atEnd()) {
          std::string_view text = nextKeyText(in, keys);
          if (text.size() > kto::kMaxTextLength) in.damaged("Schlüsseltext zu lang");
          keyText.assign(text);
        }
        dropVersionSuffix(keyText);
      }
    }
  } catch (const FileDamage& d) {
    resetAccounts(state);
    // The first account may already have set the scale to 1 before the damage was met.
    state.amountScale = 100;
    return LoadOutcome::damaged(d.line, d.reason);
  }
  return LoadOutcome::ok();
}

uint64_t largestAccountFileBytes() {
  uint64_t lines = 0;
  // slotLimitFor depends on the number of accounts, so the most accounts need not give the most
  // lines; every count is tried.
  for (int count = 1; count <= kMaxAccounts; ++count) {
    // The 2 stands for the separator line and the account line. With 10 accounts, a limit of 300
    // and 20 key texts this would be 322 lines each, 3221 with the header.
    const uint64_t perAccount = 2 + static_cast<uint64_t>(slotLimitFor(count)) +
                                static_cast<uint64_t>(kto::kKeyTextsPerAccount);
    lines = std::max(lines, 1 + static_cast<uint64_t>(count) * perAccount);
  }
  return lines * (kto::kMaxCodedLine + 2 + kto::kLineEnd.size());
}

LoadOutcome readAccountFile(std::string_view bytes, RunState& state, std::string_view password,
                            FileProgress* progress, BookingTexts texts) {
  AccountFileReader reader(bytes);
  LoadOutcome header = reader.readHeader(state);
  if (!header.loaded()) return header;
  if (!reader.header().coded()) return reader.readAccounts(state, nullptr, progress, texts);
  // The header date goes into the key, so the header must be read before a password can be tried.
  auto key = buildCodingKey(password, state.codingText, reader.header().lastAccessDate);
  // A password that gives no key counts as wrong too. The account tables are still untouched here,
  // but the state already has the header's date and index.
  if (!key || !reader.opensWith(*key)) return LoadOutcome::wrongPassword();
  return reader.readAccounts(state, &*key, progress, texts);
}

}  // namespace ksd
