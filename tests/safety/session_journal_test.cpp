#include "store/session_journal.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>

#include "large_files.hpp"
#include "model/date.hpp"
#include "model/ledger_ops.hpp"
#include "model/undo_history.hpp"
#include "store/account_file_reader.hpp"

namespace ksd {
namespace {

using test::largestState;
using test::safetyKey;

// Takes over only the account count and the working date, so whatever else matches after a replay
// must have come from the journal.
RunState emptyLike(const RunState& s) {
  return test::emptyState(s.accountCountSetting, s.workingDate);
}

TEST(SessionJournal, ReplayGivesTheTablesTheJournalWasWrittenFrom) {
  for (bool coded : {false, true}) {
    SCOPED_TRACE(coded ? "coded" : "plain");
    const RunState s = largestState(coded ? 10 : 1);
    const CodingKey key = safetyKey();
    // The checksum lies above the largest signed 64-bit value, so a signed conversion on the way
    // out or back would lose it.
    const JournalBase base{123456, 0xfedcba9876543210ull, 7};
    std::string journal;
    ASSERT_TRUE(formatJournal(s, base, coded ? &key : nullptr, journal));
    // Both sides are truth values: the booking texts must be readable in a plain journal and
    // absent from a coded one.
    EXPECT_EQ(journal.find("Buchung") == std::string::npos, coded);

    auto content = parseJournal(journal);
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->base.sameFileAs(base));
    EXPECT_EQ(content->base.dueBooked, 7);
    RunState replayed = emptyLike(s);
    ASSERT_TRUE(replayJournal(content->accountFile, replayed, coded ? &key : nullptr).loaded());
    EXPECT_EQ(test::firstDifference(replayed, s), "");
    EXPECT_EQ(tablesFingerprint(replayed), tablesFingerprint(s));
    // firstDifference does not look at the access date, so it needs a check of its own.
    EXPECT_EQ(replayed.lastAccessDate, s.lastAccessDate);
    EXPECT_EQ(replayed.account(0).slot(5).text, "Dauerauftrag 5");
  }
}

// The count of due entries the opening booked decides what a replay books
// again: it is under the journal's checksum like everything else.
TEST(SessionJournal, AChangedDueCountIsDamage) {
  const JournalBase base{123456, 42, 7};
  std::string journal;
  ASSERT_TRUE(formatJournal(largestState(1), base, nullptr, journal));
  const size_t at = journal.find(",42,7,");
  ASSERT_NE(at, std::string::npos);
  journal[at + 4] = '9';
  EXPECT_FALSE(parseJournal(journal));
}

// The tables, then steps of the accounts that changed since; replay applies
// them in order, an account deleted at the end included.
struct SteppedJournal {
  RunState first, second, third;
  std::string bytes;
  // Offsets of the two steps in bytes. The first secondStepAt bytes are therefore a complete
  // journal with one step.
  size_t stepsAt = 0, secondStepAt = 0;

  explicit SteppedJournal(const CodingKey* key) : first(largestState(3)) {
    for (Account& a : first.accounts) a.lastSlot = 70;
    EXPECT_TRUE(formatJournal(first, {}, key, bytes));
    stepsAt = bytes.size();
    second = first;
    second.account(1).slot(60).amount += 5;
    second.noteChange(1, 60, 60);
    second.account(2).keyTexts[3] = "Miete";
    second.noteChange(2);
    std::string step;
    EXPECT_TRUE(formatJournalStep(second, {1, 2}, key, step));
    bytes += step;
    secondStepAt = bytes.size();
    third = second;
    for (Account& a : third.accounts) a.changedSlots.clear();
    third.account(2).reset();
    third.noteChange(2);
    third.lastAccountIndex = 1;
    EXPECT_TRUE(formatJournalStep(third, {2}, key, step));
    bytes += step;
  }
};

TEST(SessionJournal, StepsReplayInOrderOnTheTables) {
  const CodingKey key = safetyKey();
  // The cast gives both list elements the same type, without which the loop's list would not
  // compile.
  for (const CodingKey* k : {static_cast<const CodingKey*>(nullptr), &key}) {
    SCOPED_TRACE(k ? "coded" : "plain");
    SteppedJournal j(k);
    EXPECT_EQ(j.bytes.find("Miete") == std::string::npos, k != nullptr);
    for (auto [length, expected] :
         {std::pair{j.secondStepAt, &j.second}, std::pair{j.bytes.size(), &j.third}}) {
      auto content = parseJournal(std::string_view(j.bytes).substr(0, length));
      ASSERT_TRUE(content);
      RunState replayed = emptyLike(j.first);
      ASSERT_TRUE(replayJournal(*content, replayed, k).loaded());
      // Once account 2 is deleted, the comparison stops at account 1 and sees the deletion only
      // through lastAccountIndex.
      EXPECT_EQ(test::firstDifference(replayed, *expected), "");
      EXPECT_EQ(replayed.lastAccountIndex, expected->lastAccountIndex);
    }
  }
}

// A step whose write did not end (a kill, a power cut) is the last and is
// left out: the state before it is the one the user saw. A step with any
// changed byte refuses the whole journal.
TEST(SessionJournal, AStepCutShortIsLeftOutAnyChangedByteRefusesTheJournal) {
  const SteppedJournal j(nullptr);
  // The tables before stepsAt stay whole throughout. A cut exactly at secondStepAt leaves the
  // first step complete and counts 1; one byte less counts 0.
  for (size_t cut = j.stepsAt; cut < j.bytes.size(); ++cut) {
    auto content = parseJournal(j.bytes.substr(0, cut));
    ASSERT_TRUE(content) << "cut at " << cut;
    EXPECT_EQ(content->steps.size(), cut < j.secondStepAt ? 0u : 1u) << "cut at " << cut;
  }
  // This includes the bytes of the last step: a flipped byte there must be refused and not be
  // mistaken for a step cut short.
  for (size_t at = j.stepsAt; at < j.bytes.size(); ++at) {
    std::string changed = j.bytes;
    changed[at] ^= 0x01;
    EXPECT_FALSE(parseJournal(changed)) << "byte " << at;
  }
}

TEST(SessionJournal, ReplayRefusesAndKeepsTheTablesOnDamageOrAWrongKey) {
  const RunState s = largestState(3);
  const CodingKey key = safetyKey();
  std::string coded;
  ASSERT_TRUE(formatJournal(s, {}, &key, coded));
  // Taking the content out of the journal bypasses the checksum of parseJournal, so the refusals
  // below are those of replayJournal itself.
  const std::string body(parseJournal(coded)->accountFile);

  // Variant 1 shifts each amount by one, for example 999 to 1000, so even a partly applied replay
  // would change the fingerprint.
  RunState target = largestState(3, 1);
  const uint64_t before = tablesFingerprint(target);
  const CodingKey wrong = *buildCodingKey("ANDERS", s.codingText, s.lastAccessDate);
  EXPECT_FALSE(replayJournal(body, target, &wrong).loaded());
  EXPECT_FALSE(replayJournal(body, target, nullptr).loaded());
  EXPECT_FALSE(replayJournal(body.substr(0, body.size() / 2), target, &key).loaded());
  EXPECT_EQ(tablesFingerprint(target), before);
}

TEST(SessionJournal, OnlyOurRecordsAreTakenAsAJournal) {
  const auto journal = [](std::string_view mark, std::string_view fields, std::string_view rest) {
    std::string bytes;
    appendRecord(bytes, mark, fields, "tables");
    return bytes + std::string(rest);
  };
  const std::string refused[] = {
      "",
      "\"19.03.95*\",0,0\r\nrest",  // an account file
      journal("KSD-JOURNAL", "1,2,3", ""),
      journal("KSD-JOURNAL2", "1,2", ""),
      journal("KSD-JOURNAL2", "1,2,3,4", ""),
      journal("KSD-JOURNAL2", "-1,2,3", ""),
      journal("KSD-JOURNAL2", "1,x,3", ""),
      journal("KSD-JOURNAL2", "1,2,99999", ""),
      journal("KSD-JOURNAL2", "1,18446744073709551616,3", ""),
      journal("KSD-JOURNAL2", "1,2,3", "rest"),
      journal("KSD-JOURNAL2", "1,2,3", "\"KSD-STEP\",0,0\r\n"),
      journal("KSD-JOURNAL2", "1,2,3", journal("KSD-STEP", "0,0", "")),  // no account
      journal("KSD-JOURNAL2", "1,2,3", journal("KSD-STEP", "0,2,0,0,0,0,0,0,0", "")),
      journal("KSD-JOURNAL2", "1,2,3", journal("KSD-STEP", "0,0,10,0,0,0,0,0,0", "")),
      journal("KSD-JOURNAL2", "1,2,3", journal("KSD-STEP", "0,0,0,0,0,0,0,0", "")),
  };
  for (const std::string& bytes : refused) EXPECT_FALSE(parseJournal(bytes)) << bytes;
  auto ok = parseJournal(journal("KSD-JOURNAL2", "1,18446744073709551615,3", ""));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->base.checksum, 18446744073709551615ull);
  EXPECT_EQ(ok->base.dueBooked, 3);
  EXPECT_EQ(ok->accountFile, "tables");
  // The journal of the program before steps held lines is told apart.
  EXPECT_TRUE(isOlderJournal("\"KSD-JOURNAL\",1,2,3,4\r\nrest"));
  EXPECT_FALSE(isOlderJournal(journal("KSD-JOURNAL2", "1,2,3", "")));
}

// Every kind of change to the tables, journalled step by step from the lines
// it noted, replays to the same tables: bookings by date anywhere, lines
// removed, changed texts, standing entries, folds, undo and redo, one or
// several in a step.
TEST(SessionJournal, StepsOfChangedLinesReplayToTheTables) {
  const CodingKey key = safetyKey();
  for (const CodingKey* k : {static_cast<const CodingKey*>(nullptr), &key}) {
    SCOPED_TRACE(k ? "coded" : "plain");
    RunState s = largestState(3);
    for (Account& a : s.accounts) a.lastSlot = 120;
    s.account(2).lastSlot = 0;  // an empty account that gets lines
    RunState opened = s;
    std::string bytes;
    ASSERT_TRUE(formatJournal(s, {}, k, bytes));
    UndoHistory history(s);
    std::mt19937 random(29);
    const auto pick = [&](int from, int to) {
      return std::uniform_int_distribution<int>(from, to)(random);
    };
    uint64_t written = s.changeCount;
    const auto writeStep = [&] {
      std::vector<int> changed;
      for (int i = 0; i < 3; ++i)
        if (s.account(i).changedAt > written) changed.push_back(i);
      written = s.changeCount;
      if (changed.empty()) return;
      std::string step;
      ASSERT_TRUE(formatJournalStep(s, changed, k, step));
      bytes += step;
      for (Account& changedAccount : s.accounts) changedAccount.changedSlots.clear();
    };
    for (int n = 0; n < 600; ++n) {
      const int account = pick(0, 2);
      Account& a = s.account(account);
      const int kind = pick(0, 7);
      if (kind >= 6) {
        kind == 6 ? history.undo(s) : history.redo(s);
      } else {
        history.begin(s, account);
        if (kind <= 1) {  // a booking by date
          a.workSlot() = {
              test::twoDigitText(pick(1, 28)) + ".0" + std::to_string(pick(1, 4)) + ".80",
              "Neu " + std::to_string(n), "L", pick(-5000, 5000)};
          insertByDate(s, account, dateNumber(a.workSlot().date));
        } else if (kind == 2 && !a.empty()) {
          removeEntry(s, account, EntryList::Ledger, pick(kFirstLedgerSlot, a.lastSlot));
        } else if (kind == 3 && !a.empty()) {
          replaceLineText(s, account, pick(kFirstLedgerSlot, a.lastSlot),
                          "Text " + std::to_string(n));
        } else if (kind == 4 && a.standingCount > 1) {
          a.workSlot() = {"01.05.95", "Dauer " + std::to_string(n), "D12", -n};
          copySlot(s, account, pick(1, a.standingCount), a.slotLimit());
        } else if (kind == 5 && a.lineCount() > 3) {
          foldIntoCarryForward(s, account, 2);
        }
        history.commit(s, "step");
      }
      if (pick(0, 2) == 0) writeStep();  // else the next step holds several changes
    }
    const auto asSaved = [&](const RunState& tables) {
      RunState saved = opened;
      EXPECT_TRUE(readAccountFile(test::fileBytes(tables, false), saved).loaded());
      return saved;
    };
    const auto replaysToTheTables = [&] {
      writeStep();
      auto content = parseJournal(bytes);
      ASSERT_TRUE(content);
      RunState replayed = opened;
      ASSERT_TRUE(replayJournal(*content, replayed, k).loaded());
      EXPECT_EQ(test::firstDifference(replayed, asSaved(s)), "");
    };
    replaysToTheTables();
    // Undone step by step, the tables come back to those of the opening.
    ASSERT_GT(history.undoSteps(), 100u);
    while (history.undo(s)) {
    }
    EXPECT_EQ(test::firstDifference(asSaved(s), asSaved(opened)), "");
    replaysToTheTables();
  }
}

// A fold moves every line up: the lines changed before it in the same step
// are found where they went.
TEST(SessionJournal, LinesChangedBeforeAFoldInTheSameStepReplay) {
  const std::function<void(RunState&)> changes[] = {
      [](RunState& s) { replaceLineText(s, 0, 90, "Anders"); },
      [](RunState& s) {
        s.account(0).workSlot() = {"15.06.80", "Neu", "L", 5};
        insertByDate(s, 0, dateNumber("15.06.80"));
      },
      [](RunState& s) { removeEntry(s, 0, EntryList::Ledger, 95); },
  };
  for (const auto& change : changes) {
    RunState s = largestState(1);
    s.account(0).lastSlot = 120;
    const RunState opened = s;
    std::string bytes;
    ASSERT_TRUE(formatJournal(s, {}, nullptr, bytes));
    change(s);
    foldIntoCarryForward(s, 0, 2);
    change(s);
    std::string step;
    ASSERT_TRUE(formatJournalStep(s, {0}, nullptr, step));
    bytes += step;
    auto content = parseJournal(bytes);
    ASSERT_TRUE(content);
    RunState replayed = opened;
    ASSERT_TRUE(replayJournal(*content, replayed, nullptr).loaded());
    RunState saved = opened;
    ASSERT_TRUE(readAccountFile(test::fileBytes(s, false), saved).loaded());
    EXPECT_EQ(test::firstDifference(replayed, saved), "");
  }
}

// Undoing a booking that folded puts lines back at the front of the ledger:
// the journal's step holds those and the lines the booking moved, not the
// account.
TEST(SessionJournal, AnUndoneFoldIsAStepOfTheLinesItPutBack) {
  RunState s = largestState(1);
  s.account(0).lastSlot = 2000;
  UndoHistory history(s);
  history.begin(s, 0);
  s.account(0).workSlot() = {"15.02.94", "Neu", "L", 5};
  insertByDate(s, 0, dateNumber("15.02.94"));
  foldIntoCarryForward(s, 0, 50);
  history.commit(s, "Buchung");
  for (Account& a : s.accounts) a.changedSlots.clear();
  const RunState folded = s;
  std::string bytes;
  ASSERT_TRUE(formatJournal(s, {}, nullptr, bytes));
  ASSERT_TRUE(history.undo(s));
  std::string step;
  ASSERT_TRUE(formatJournalStep(s, {0}, nullptr, step));
  EXPECT_LT(step.size(), bytes.size() / 4);
  bytes += step;
  auto content = parseJournal(bytes);
  ASSERT_TRUE(content);
  RunState replayed = folded;
  ASSERT_TRUE(replayJournal(*content, replayed, nullptr).loaded());
  RunState saved = folded;
  ASSERT_TRUE(readAccountFile(test::fileBytes(s, false), saved).loaded());
  EXPECT_EQ(test::firstDifference(replayed, saved), "");
}

// A step that does not fit the tables before it (lines after a gap, a
// ledger longer than what was written) refuses the replay.
TEST(SessionJournal, AStepThatDoesNotFitTheTablesRefusesTheReplay) {
  RunState s = largestState(1);
  s.account(0).lastSlot = 100;
  std::string tables;
  ASSERT_TRUE(formatJournal(s, {}, nullptr, tables));
  struct Case {
    const char* what;
    int from, to, lastSlot;
  } cases[] = {{"a gap before the lines", 103, 103, 103},
               {"lines nothing wrote", 100, 100, 102},
               {"beyond the slots", 100, 6000, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunState changed = s;
    changed.account(0).lastSlot = c.lastSlot;
    std::string step;
    ASSERT_TRUE(formatJournalStep(changed, {0}, nullptr, step));
    // Its lines behind the fields of a writer that got the places wrong.
    std::string bytes = tables;
    appendRecord(bytes, "KSD-STEP",
                 "0,0,0,0,0," + std::to_string(c.from) + "," + std::to_string(c.to) + "," +
                     std::to_string(c.lastSlot) + ",0",
                 std::string_view(step).substr(step.find("\r\n") + 2));
    auto content = parseJournal(bytes);
    ASSERT_TRUE(content);
    RunState replayed = s;
    EXPECT_FALSE(replayJournal(*content, replayed, nullptr).loaded());
  }
}

// A journal cut short or with any byte changed fails its checksum, also
// where the account-file layout alone would read as sound (a cut after a
// whole line, a digit of an amount).
TEST(SessionJournal, EveryCutAndEveryChangedByteIsRefused) {
  RunState s = largestState(1);
  s.account(0).lastSlot = 80;
  std::string journal;
  ASSERT_TRUE(formatJournal(s, {}, nullptr, journal));
  ASSERT_TRUE(parseJournal(journal));
  // Both loops start behind the header line. The first cut leaves the header with no content at
  // all, which must be refused too.
  const size_t body = journal.find("\r\n") + 2;
  for (size_t cut = body; cut < journal.size(); ++cut)
    EXPECT_FALSE(parseJournal(journal.substr(0, cut))) << "cut at " << cut;
  for (size_t at = body; at < journal.size(); ++at) {
    std::string changed = journal;
    // Flipping the lowest bit turns a digit into its neighbour, such as 4 into 5, so an amount
    // stays well formed and only the checksum can tell.
    changed[at] ^= 0x01;
    EXPECT_FALSE(parseJournal(changed)) << "byte " << at;
  }
}

TEST(SessionJournal, BaseTellsFileVersionsApart) {
  const std::string a = test::fileBytes(largestState(1), false);
  std::string b = a;
  b[b.size() / 2] ^= 1;  // same size, one bit different
  EXPECT_TRUE(journalBaseOf(a).sameFileAs(journalBaseOf(a)));
  EXPECT_FALSE(journalBaseOf(a).sameFileAs(journalBaseOf(b)));
  // Here the old content is intact and only the length grows.
  EXPECT_FALSE(journalBaseOf(a).sameFileAs(journalBaseOf(a + "\r\n")));
  EXPECT_TRUE(journalBaseOf("").sameFileAs(JournalBase{}));
}

// Every change a user can make must show in the fingerprint, or the journal
// would miss it; slots beyond the used ones must not.
TEST(SessionJournal, FingerprintSeesEveryChangeASaveWouldWrite) {
  struct Case {
    const char* what;
    std::function<void(RunState&)> change;
    // Whether the fingerprint must differ after the change; false marks slots outside the used
    // ones.
    bool seen;
  };
  const Case cases[] = {
      {"amount", [](RunState& s) { s.account(1).slot(60).amount += 1; }, true},
      {"text", [](RunState& s) { s.account(1).slot(60).text += "x"; }, true},
      {"date", [](RunState& s) { s.account(1).slot(60).date = "02.01.80"; }, true},
      {"key", [](RunState& s) { s.account(1).slot(60).key = "B"; }, true},
      {"carry-forward", [](RunState& s) { s.account(2).slot(50).amount = 0; }, true},
      {"standing entry", [](RunState& s) { s.account(0).slot(49).amount = 0; }, true},
      {"name", [](RunState& s) { s.account(2).name = "Konto X"; }, true},
      {"key text", [](RunState& s) { s.account(0).keyTexts[25] = "Z"; }, true},
      {"booking added", [](RunState& s) { s.account(1).lastSlot += 1; }, true},
      {"standing removed", [](RunState& s) { s.account(0).standingCount -= 1; }, true},
      {"account added", [](RunState& s) { s.lastAccountIndex -= 1; }, true},
      {"decimals", [](RunState& s) { s.amountScale = 1; }, true},
      {"swap", [](RunState& s) { std::swap(s.account(1).slot(60), s.account(1).slot(61)); }, true},
      {"text moved to the key",
       [](RunState& s) {
         // Text and key joined together read the same before and after: "ab" and "c" become "" and
         // "abc". The fingerprint must therefore take in where each field ends.
         auto& e = s.account(1).slot(60);
         e.key = e.text + e.key;
         e.text.clear();
       },
       true},
      {"work slot", [](RunState& s) { s.account(1).workSlot().text = "typed"; }, false},
      {"beyond the standing list", [](RunState& s) { s.account(1).slot(3).text = "x"; }, false},
  };
  RunState start = largestState(3);
  start.account(1).lastSlot -= 10;  // room for a booking
  // With no standing orders in account 1, its slot 3 lies past the list, which the last case
  // relies on.
  start.account(1).standingCount = 0;
  const uint64_t before = tablesFingerprint(start);
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so that no change can hide or cause the result of a
    // later one.
    RunState s = start;
    c.change(s);
    EXPECT_EQ(tablesFingerprint(s) != before, c.seen) << c.what;
  }
}

}  // namespace
}  // namespace ksd
