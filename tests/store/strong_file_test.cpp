// The strong form of an account file and of what is kept beside it.
#include "store/strong_file.hpp"

#include <gtest/gtest.h>

#include <numeric>

#include "platform/cp437.hpp"
#include "store/account_file_reader.hpp"
#include "store/budget_file.hpp"
#include "store/earlier_versions.hpp"
#include "store/journal_keeper.hpp"
#include "store/load_account_file.hpp"
#include "store/save_account_file.hpp"
#include "store/sealed_records.hpp"
#include "testkit/platform/differences.hpp"
#include "testkit/platform/test_data.hpp"
#include "testkit/ui/headless_run.hpp"
#include "ui/error_handler.hpp"

namespace ksd {
namespace {

using test::fixture;
using test::HeadlessRun;

// The least the derivation takes, so that tests derive in microseconds.
constexpr StrongParameters kCheap{1, 8};

StrongSalt fixedSalt() {
  StrongSalt salt;
  std::iota(salt.begin(), salt.end(), 0);
  return salt;
}

StrongNonce fixedNonce() {
  StrongNonce nonce;
  std::iota(nonce.begin(), nonce.end(), 0x40);
  return nonce;
}

std::shared_ptr<const StrongKey> fixtureKey(std::string_view password = "HAUS") {
  return StrongKey::derive(password, fixedSalt(), kCheap);
}

// STRONG.KTO is PLAIN.KTO sealed under HAUS with the salt 0..15 and the nonce
// 0x40..0x57: any change of the form, the derivation or the sealing shows.
TEST(StrongFile, TheFixtureIsPinnedToTheByteAndOpensOnlyWithItsPassword) {
  const std::string plain = fixture("PLAIN.KTO");
  const auto key = fixtureKey();
  EXPECT_EQ(test::byteDifference(sealAccountFile(*key, plain, fixedNonce()), fixture("STRONG.KTO")),
            "");
  const std::string strong = fixture("STRONG.KTO");
  const std::optional<StrongHeader> header = readStrongHeader(strong);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->parameters.passes, 1u);
  EXPECT_EQ(header->parameters.memoryKiB, 8u);
  EXPECT_TRUE(key->opens(*header));
  EXPECT_EQ(openStrongFile(*key, strong), plain);
  EXPECT_FALSE(fixtureKey("HAUT")->opens(*header));
  EXPECT_FALSE(openStrongFile(*fixtureKey("HAUT"), strong));
}

// Every changed byte and every cut is damage: either the header fails its
// own checksum (before a password is asked), or the right password's key
// finds the sealing broken. None passes for a wrong password, none opens.
TEST(StrongFile, DamageAtEveryByteIsDamageNeverAWrongPassword) {
  const std::string strong = fixture("STRONG.KTO");
  const auto key = fixtureKey();
  auto expectDamaged = [&](const std::string& bytes, const std::string& what) {
    const std::optional<StrongHeader> header = readStrongHeader(bytes);
    if (!header) return;
    EXPECT_TRUE(key->opens(*header)) << what << " passes for a wrong password";
    EXPECT_FALSE(openStrongFile(*key, bytes)) << what << " opens";
  };
  for (size_t at = 0; at < strong.size(); ++at)
    for (unsigned char flip : {0x01, 0x80}) {
      std::string changed = strong;
      changed[at] = static_cast<char>(changed[at] ^ flip);
      expectDamaged(changed, "byte " + std::to_string(at));
    }
  for (size_t cut = 0; cut < strong.size(); ++cut)
    expectDamaged(strong.substr(0, cut), "cut at " + std::to_string(cut));
  expectDamaged(strong + "x", "a byte more");
}

TEST(StrongFile, HoldsNoNameTextOrAmountOfTheFileAndANewSaveHasANewNonce) {
  RunState s;
  s.accountCountSetting = 3;
  s.dimensionTables();
  const std::string plain = fixture("PLAIN.KTO");
  ASSERT_TRUE(readAccountFile(plain, s).loaded());
  const auto key = StrongKey::create("HAUS", kCheap);
  const std::string strong = sealAccountFile(*key, plain);
  for (int i = 0; i <= s.lastAccountIndex; ++i) {
    const Account& a = s.account(i);
    ASSERT_GE(a.name.size(), 4u);
    EXPECT_EQ(strong.find(a.name), std::string::npos) << a.name;
    for (int n = 1; n <= a.lineCount(); ++n) {
      const std::string amount = std::to_string(std::abs(a.line(n).amount));
      for (const std::string& shown : {a.line(n).text, amount}) {
        if (shown.size() >= 4) {
          EXPECT_EQ(strong.find(shown), std::string::npos) << shown;
        }
      }
    }
  }
  const std::string again = sealAccountFile(*key, plain);
  EXPECT_NE(again, strong);
  EXPECT_EQ(openStrongFile(*key, again), plain);
}

TEST(StrongFile, AHeaderAskingMoreThanWeDeriveIsRefusedAsDamage) {
  for (StrongParameters p : {StrongParameters{0, 8}, StrongParameters{65, 8},
                             StrongParameters{1, 4}, StrongParameters{1, 2 * 1024 * 1024}}) {
    // A header written with such parameters, its checksum right.
    StrongKey unusable(fixedSalt(), p);
    EXPECT_FALSE(readStrongHeader(sealAccountFile(unusable, "x", fixedNonce())))
        << p.passes << " passes, " << p.memoryKiB << " KiB";
  }
}

// --- sealed records (the journal, the budget) -------------------------------

struct SealedJournal {
  std::shared_ptr<const StrongKey> key = fixtureKey();
  std::string bytes;
  std::vector<size_t> recordEnds;
  SealedJournal() {
    bytes = sealedHeader(*key, SealedKind::Journal);
    for (int n = 0; n < 3; ++n) {
      appendSealedRecord(*key, SealedKind::Journal, n, "Schritt " + std::to_string(n), bytes);
      recordEnds.push_back(bytes.size());
    }
  }
};

TEST(SealedRecords, RecordsOpenInOrderACutLastOneIsLeftOut) {
  const SealedJournal j;
  OpenedRecords all = openSealedRecords(*j.key, SealedKind::Journal, j.bytes);
  ASSERT_EQ(all.result, OpenedRecords::Result::Opened);
  EXPECT_EQ(all.payload, "Schritt 0Schritt 1Schritt 2");
  EXPECT_FALSE(all.lastCut);
  EXPECT_EQ(j.bytes.find("Schritt"), std::string::npos);
  for (size_t cut = 0; cut < j.bytes.size(); ++cut) {
    const OpenedRecords opened =
        openSealedRecords(*j.key, SealedKind::Journal, std::string_view(j.bytes).substr(0, cut));
    if (cut < j.recordEnds[0]) {
      EXPECT_EQ(opened.result, OpenedRecords::Result::Damaged) << "cut at " << cut;
      continue;
    }
    ASSERT_EQ(opened.result, OpenedRecords::Result::Opened) << "cut at " << cut;
    const size_t whole =
        std::upper_bound(j.recordEnds.begin(), j.recordEnds.end(), cut) - j.recordEnds.begin();
    EXPECT_EQ(opened.records, whole) << "cut at " << cut;
    EXPECT_EQ(opened.lastCut, cut != j.recordEnds[whole - 1]) << "cut at " << cut;
  }
}

TEST(SealedRecords, AnyChangedByteOrMovedRecordIsDamageAnotherFilesKeyIsNamed) {
  const SealedJournal j;
  for (size_t at = 0; at < j.bytes.size(); ++at) {
    std::string changed = j.bytes;
    changed[at] = static_cast<char>(changed[at] ^ 0x01);
    EXPECT_EQ(openSealedRecords(*j.key, SealedKind::Journal, changed).result,
              OpenedRecords::Result::Damaged)
        << "byte " << at;
  }
  // The last two records swapped, and the budget's kind for the journal.
  const std::string swapped = j.bytes.substr(0, j.recordEnds[0]) + j.bytes.substr(j.recordEnds[1]) +
                              j.bytes.substr(j.recordEnds[0], j.recordEnds[1] - j.recordEnds[0]);
  EXPECT_EQ(openSealedRecords(*j.key, SealedKind::Journal, swapped).result,
            OpenedRecords::Result::Damaged);
  EXPECT_EQ(openSealedRecords(*j.key, SealedKind::Budget, j.bytes).result,
            OpenedRecords::Result::Damaged);
  const auto other = StrongKey::create("HAUS", kCheap);
  EXPECT_EQ(openSealedRecords(*other, SealedKind::Journal, j.bytes).result,
            OpenedRecords::Result::OtherFile);
  const std::string side = sealSideFile(*j.key, SealedKind::Budget, "Plan");
  EXPECT_EQ(openSealedRecords(*j.key, SealedKind::Budget, side).payload, "Plan");
}

// The budgets beside a strong file are sealed with its key; plain ones of
// before it became strong are sealed with its earlier versions.
TEST(SealedRecords, TheBudgetFileOfAStrongFileIsSealed) {
  HeadlessRun h;
  DosFiles& files = *h.platform().files;
  const auto key = fixtureKey();
  Budgets budgets;
  budgets.monthly[11] = 40000;  // L 400.00
  saveBudgetFile(files, "C:\\", "HAUS", budgets, 100, key.get());
  const std::string sealed = h.dir().read("HAUS.BUD");
  EXPECT_TRUE(isSealedFile(sealed));
  EXPECT_EQ(sealed.find("400"), std::string::npos);
  EXPECT_EQ(loadBudgetFile(files, "C:\\", "HAUS", 100, key.get()).amounts.monthly[11], 40000);
  EXPECT_TRUE(loadBudgetFile(files, "C:\\", "HAUS", 100, fixtureKey("HAUT").get()).unreadable);

  h.dir().write("HAUS.BUD", formatBudgetFile(budgets, 100));
  h.dir().write("HAUS.OLD", fixture("PLAIN.KTO"));
  EXPECT_EQ(sealEarlierVersions(files, "C:\\", "HAUS", *key), 0);
  EXPECT_TRUE(isSealedFile(h.dir().read("HAUS.BUD")));
  EXPECT_EQ(openStrongFile(*key, h.dir().read("HAUS.OLD")), fixture("PLAIN.KTO"));
  EXPECT_EQ(loadBudgetFile(files, "C:\\", "HAUS", 100, key.get()).amounts.monthly[11], 40000);
}

// --- opening and saving on the screen ---------------------------------------

TEST(StrongFileOnScreen, AsksThroughThePasswordDialogUntilItFitsThirdWrongEndsTheRun) {
  HeadlessRun h("\"HAUT\" ENTER ENTER \"haus\" ENTER");
  h.dir().write("STRONG.KTO", fixture("STRONG.KTO"));
  const LoadedFile file = loadAccountFile(h.run(), "STRONG");
  ASSERT_TRUE(file.loaded());
  EXPECT_TRUE(file.strongKey);
  EXPECT_FALSE(file.key);
  EXPECT_EQ(file.bytes, fixture("STRONG.KTO"));
  EXPECT_EQ(h.state().account(0).lastSlot, 53);
  EXPECT_TRUE(h.shown("Bitte KENNWORT eingeben"));
  EXPECT_TRUE(h.shown("falsches   K E N N W O R T"));

  HeadlessRun wrong("\"HAUT\" ENTER ENTER \"ABCD\" ENTER");
  wrong.dir().write("STRONG.KTO", fixture("STRONG.KTO"));
  EXPECT_THROW(loadAccountFile(wrong.run(), "STRONG"), FatalEnd);
  EXPECT_TRUE(wrong.shown("3 x falsches K E N N W O R T"));
  EXPECT_EQ(wrong.dir().read("STRONG.KTO"), fixture("STRONG.KTO"));
}

// A damaged header is refused before a password is asked; damage behind it
// is found with the right password. Either way the file stays as it was.
TEST(StrongFileOnScreen, ADamagedFileIsReportedAsDamagedAndLeftAsItIs) {
  const std::string strong = fixture("STRONG.KTO");
  // Every byte of the header, a sample of the sealed bytes (every byte of
  // them is damage above).
  for (size_t at = 0; at < strong.size(); at += at < kStrongHeaderBytes ? 1 : 7) {
    std::string changed = strong;
    changed[at] = static_cast<char>(changed[at] ^ 0x04);
    HeadlessRun h(at >= kStrongHeaderBytes ? "\"HAUS\" ENTER ESC" : "ESC");
    h.dir().write("STRONG.KTO", changed);
    const LoadedFile file = loadAccountFile(h.run(), "STRONG");
    EXPECT_EQ(file.outcome.result, LoadResult::Damaged) << "byte " << at;
    EXPECT_EQ(h.shown("Bitte KENNWORT eingeben"), at >= kStrongHeaderBytes) << "byte " << at;
    EXPECT_FALSE(h.shown("falsches")) << "byte " << at;
    EXPECT_TRUE(h.shown("Datei beschädigt !!")) << "byte " << at;
    EXPECT_EQ(h.dir().read("STRONG.KTO"), changed) << "byte " << at;
    EXPECT_EQ(h.state().account(0).lastSlot, 0) << "byte " << at;
  }
}

TEST(StrongFileOnScreen, ACodedSaveWritesTheStrongFormWhenTheRunAsksForIt) {
  HeadlessRun h("\"geheim1\" ENTER");
  h.dir().write("PLAIN.KTO", fixture("PLAIN.KTO"));
  ASSERT_TRUE(loadAccountFile(h.run(), "PLAIN").loaded());
  h.state().strongEncryption = {true, kCheap.passes, kCheap.memoryKiB};
  ASSERT_TRUE(saveAccountFile(h.run(), "PLAIN", true));
  const std::string saved = h.dir().read("PLAIN.KTO");
  ASSERT_TRUE(isStrongFile(saved));
  // The version it replaced, and its dated copy, are sealed as well.
  const std::string old = h.dir().read("PLAIN.OLD");
  ASSERT_TRUE(isStrongFile(old));
  for (const std::string& bytes : {saved, old})
    EXPECT_EQ(bytes.find(h.state().account(0).name), std::string::npos);
  HeadlessRun previous("\"GEHEIM1\" ENTER");
  previous.dir().write("PLAIN.KTO", old);
  ASSERT_TRUE(loadAccountFile(previous.run(), "PLAIN").loaded());

  HeadlessRun reopen("\"GEHEIM1\" ENTER");
  reopen.dir().write("PLAIN.KTO", saved);
  ASSERT_TRUE(loadAccountFile(reopen.run(), "PLAIN").loaded());
  EXPECT_EQ(reopen.state().account(0).name, h.state().account(0).name);
  EXPECT_EQ(reopen.state().account(0).lastSlot, h.state().account(0).lastSlot);
}

// --- the journal of a strong file -------------------------------------------

struct StrongSession {
  std::string journal;
  RunState changed;
  StrongSession() {
    HeadlessRun h("\"HAUS\" ENTER");
    h.dir().write("STRONG.KTO", fixture("STRONG.KTO"));
    const LoadedFile file = loadAccountFile(h.run(), "STRONG");
    EXPECT_TRUE(file.loaded());
    JournalKeeper keeper(h.run(), "STRONG", journalBaseOf(file.bytes), std::nullopt,
                         file.strongKey);
    keeper.arm(0);
    for (int32_t amount : {4711, 4712}) {  // the tables whole, then a step
      h.state().account(0).line(1).amount = amount;
      h.state().noteChange(0);
      keeper.update();
    }
    journal = h.dir().read("STRONG.JRN");
    changed = h.state();
  }
};

// Opens STRONG.KTO beside the journal and offers it back (ENTER replays).
JournalKeeper::Recovery reopen(HeadlessRun& h, const std::string& journal) {
  h.dir().write("STRONG.KTO", fixture("STRONG.KTO"));
  h.dir().write("STRONG.JRN", journal);
  const LoadedFile file = loadAccountFile(h.run(), "STRONG");
  EXPECT_TRUE(file.loaded());
  JournalKeeper keeper(h.run(), "STRONG", journalBaseOf(file.bytes), std::nullopt, file.strongKey);
  return keeper.offerRecovery();
}

TEST(StrongJournal, IsSealedHoldsNothingOfTheFileAndReplays) {
  const StrongSession session;
  ASSERT_TRUE(isSealedFile(session.journal));
  for (const std::string& shown : {session.changed.account(0).name, std::string("4712"),
                                   session.changed.account(0).line(2).text})
    EXPECT_EQ(session.journal.find(shown), std::string::npos) << shown;
  HeadlessRun h("\"HAUS\" ENTER ENTER");
  ASSERT_EQ(reopen(h, session.journal), JournalKeeper::Recovery::Replayed);
  EXPECT_EQ(h.state().account(0).line(1).amount, 4712);
}

// A changed byte anywhere (every byte of sealed records is damage above):
// the journal is not replayed but kept aside whole, the file is untouched.
TEST(StrongJournal, ADamagedJournalIsKeptAsideAndNeverReplayed) {
  const StrongSession session;
  for (size_t at = 0; at < session.journal.size(); at += 13) {
    std::string changed = session.journal;
    changed[at] = static_cast<char>(changed[at] ^ 0x10);
    HeadlessRun h("\"HAUS\" ENTER ESC");
    EXPECT_EQ(reopen(h, changed), JournalKeeper::Recovery::Unreadable) << "byte " << at;
    EXPECT_NE(h.state().account(0).line(1).amount, 4712) << "byte " << at;
    EXPECT_EQ(h.dir().read("STRONG.KTO"), fixture("STRONG.KTO")) << "byte " << at;
    EXPECT_EQ(h.dir().read("STRONG.JRO"), changed) << "byte " << at;
  }
  // A plain journal beside a strong file is not its journal.
  std::string plain;
  ASSERT_TRUE(formatJournal(session.changed, journalBaseOf(fixture("STRONG.KTO")), nullptr, plain));
  HeadlessRun h("\"HAUS\" ENTER ESC");
  EXPECT_EQ(reopen(h, plain), JournalKeeper::Recovery::Unreadable);
}

}  // namespace
}  // namespace ksd
