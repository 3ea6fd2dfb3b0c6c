#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <filesystem>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/program_session.hpp"
#include "large_files.hpp"
#include "store/account_file_reader.hpp"
#include "store/session_journal.hpp"
#include "testkit/platform/differences.hpp"

namespace ksd {
namespace {

using test::ProgramSession;

constexpr const char* kStart = "020.03.95@` C:\\";

// Three accounts with room for more bookings.
RunState haus() {
  RunState s = test::largestState(3);
  for (Account& a : s.accounts) a.lastSlot = 300;
  return s;
}

// Opens the first file, goes to the ledger of account 1 and books n entries.
std::string bookingKeys(int n) {
  std::string keys = "ENTER ENTER ENTER";
  for (int i = 1; i <= n; ++i)
    keys += " \"" + std::to_string(i) + "\" ENTER ENTER ENTER ENTER \"Neu " + std::to_string(i) +
            "\" ENTER ENTER";
  return keys;
}
// From the amount prompt of the entry dialog back to the main menu, save plain.
constexpr const char* kLeaveAndSave = " ENTER ESC F9 ENTER";

struct RecoveryFolder {
  ProgramSession p;
  std::string original;

  explicit RecoveryFolder(bool coded = false) {
    original = test::fileBytes(haus(), coded);
    p.dir().write("HAUS.KTO", original);
  }
  // The file as a session that makes these changes and saves writes it.
  static std::string savedAfter(const std::string& keys) {
    RecoveryFolder f;
    f.p.setKeys(keys + kLeaveAndSave);
    f.p.run(kStart);
    return f.p.dir().read("HAUS.KTO");
  }
};

TEST(SessionRecovery, ALostSessionIsJournalledAndReplayedExactly) {
  RecoveryFolder f;
  f.p.setKeys(bookingKeys(3));  // the keys end: the session is lost
  f.p.run(kStart);
  EXPECT_EQ(test::byteDifference(f.p.dir().read("HAUS.KTO"), f.original), "");
  ASSERT_TRUE(f.p.dir().exists("HAUS.JRN"));

  f.p.setKeys("ENTER");
  f.p.run(kStart);
  auto& h = f.p.headless();
  EXPECT_EQ(h.text(10, 25, 32), "Ungesicherte Änderungen gefunden");
  EXPECT_EQ(h.text(12, 27, 28), "> ENTER < = wiederherstellen");
  EXPECT_EQ(h.bg(10, 25), 4);

  f.p.setKeys(std::string("ENTER ENTER F9 ENTER"));
  f.p.run(kStart);
  EXPECT_EQ(
      test::byteDifference(f.p.dir().read("HAUS.KTO"), RecoveryFolder::savedAfter(bookingKeys(3))),
      "");
  EXPECT_FALSE(f.p.dir().exists("HAUS.JRN"));
  EXPECT_FALSE(f.p.dir().exists("HAUS.JRO"));
}

TEST(SessionRecovery, TheJournalHoldsTheTablesAfterUndoAndRedo) {
  // Three bookings, the third undone; then two undone and the second redone.
  for (const char* keys : {" ENTER U", " ENTER U U R"}) {
    SCOPED_TRACE(keys);
    RecoveryFolder f;
    f.p.setKeys(bookingKeys(3) + keys);
    f.p.run(kStart);
    f.p.setKeys("ENTER ENTER F9 ENTER");
    f.p.run(kStart);
    EXPECT_EQ(test::byteDifference(f.p.dir().read("HAUS.KTO"),
                                   RecoveryFolder::savedAfter(bookingKeys(2))),
              "");
  }
}

// Every kind of change reaches the journal at the next key wait: a session
// lost right after the change replays to the tables the same session saves.
TEST(SessionRecovery, EveryKindOfChangeIsJournalledAtTheNextKeyWait) {
  struct Case {
    const char* what;
    std::string keys;  // from the file selection to a key wait after the change
    const char* save;  // from there to the saved file
  };
  const std::string ledger1 = "ENTER ENTER ";
  const std::string ledger2 = "ENTER DOWN ENTER ";
  const Case cases[] = {
      {"booking", ledger2 + R"(ENTER "5" ENTER ENTER ENTER ENTER "Neu" ENTER ENTER)",
       " ENTER ESC F9 ENTER"},
      {"transfer", ledger2 + R"(ENTER "5" ENTER ENTER ENTER ENTER "#Um" ENTER "3" ENTER ENTER)",
       " ENTER ESC F9 ENTER"},
      {"standing order booked at once",
       ledger2 + R"(ENTER "9" ENTER "01.01.95" ENTER "D" "12" ENTER "Abo" ENTER ENTER)",
       " ENTER ESC F9 ENTER"},
      {"pre-booking", ledger2 + R"(V "7" ENTER "01.05.95" ENTER ENTER ENTER "Vor" ENTER ENTER)",
       " ENTER ESC F9 ENTER"},
      {"text changed, lost before the key", ledger1 + R"(A "3" ENTER ENTER "Anders" ENTER)",
       " ENTER ENTER ENTER ESC F9 ENTER"},
      {"date changed", ledger1 + R"(A "3" ENTER "15.03.95" ENTER ENTER ENTER ENTER)",
       " ENTER ESC F9 ENTER"},
      {"line deleted", ledger1 + R"(L "3" ENTER ENTER)", " ENTER ESC F9 ENTER"},
      {"lines folded", ledger1 + R"(L "-5" ENTER ENTER)", " ESC F9 ENTER"},
      {"lines swapped", ledger1 + R"(F "2" ENTER "3" ENTER)", " ENTER ESC F9 ENTER"},
      {"key text", ledger1 + R"(T "B" "Miete" ENTER)", " ENTER ESC F9 ENTER"},
      {"standing order changed",
       ledger1 + R"(D A "2" ENTER "01.06.95" ENTER ENTER ENTER ENTER ENTER)", " ESC ESC F9 ENTER"},
      {"standing order deleted", ledger1 + R"(D L "2" ENTER ENTER)", " ENTER ESC ESC F9 ENTER"},
      {"account name", R"(ENTER F2 ENTER "Girokonto" ENTER)", " ESC F9 ENTER"},
      {"account deleted", "ENTER F2 DOWN L ENTER", " ESC F9 ENTER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecoveryFolder lost;
    lost.p.setKeys(c.keys);
    lost.p.run(kStart);
    ASSERT_TRUE(lost.p.dir().exists("HAUS.JRN"));
    const std::string journal = lost.p.dir().read("HAUS.JRN");
    auto content = parseJournal(journal);
    ASSERT_TRUE(content);
    RunState replayed = haus();
    ASSERT_TRUE(replayJournal(*content, replayed, nullptr).loaded());

    const std::string file = RecoveryFolder::savedAfter(c.keys + c.save);
    ASSERT_TRUE(file != lost.original) << "the keys changed nothing";
    RunState saved = haus();
    ASSERT_TRUE(readAccountFile(file, saved, "").loaded());
    EXPECT_EQ(test::firstDifference(replayed, saved), "");
  }
}

TEST(SessionRecovery, EscKeepsTheJournalAsideAndOpensTheFileAsSaved) {
  RecoveryFolder f;
  f.p.setKeys(bookingKeys(2));
  f.p.run(kStart);
  const std::string journal = f.p.dir().read("HAUS.JRN");
  f.p.setKeys("ENTER ESC F9 ENTER");
  f.p.run(kStart);
  EXPECT_EQ(test::byteDifference(f.p.dir().read("HAUS.JRO"), journal), "");
  EXPECT_FALSE(f.p.dir().exists("HAUS.JRN"));
  EXPECT_EQ(
      test::byteDifference(f.p.dir().read("HAUS.KTO"), RecoveryFolder::savedAfter(bookingKeys(0))),
      "");
}

TEST(SessionRecovery, AJournalOfAnotherFileVersionIsNeverReplayed) {
  RecoveryFolder f;
  f.p.setKeys(bookingKeys(2));
  f.p.run(kStart);
  const std::string journal = f.p.dir().read("HAUS.JRN");
  // The file was saved elsewhere since (a copy from another machine).
  const std::string other = test::fileBytes(test::largestState(3, 5), false);
  f.p.dir().write("HAUS.KTO", other);
  f.p.setKeys("ENTER ENTER F9 ENTER");
  f.p.run(kStart);
  EXPECT_TRUE(f.p.shown("Journal einer anderen Dateiversion - als HAUS.JRO behalten", 25));
  EXPECT_EQ(test::byteDifference(f.p.dir().read("HAUS.JRO"), journal), "");
  EXPECT_FALSE(f.p.dir().exists("HAUS.JRN"));
  EXPECT_EQ(test::byteDifference(f.p.dir().read("HAUS.OLD"), other), "");
  EXPECT_EQ(f.p.dir().read("HAUS.KTO").find("Neu 1"), std::string::npos);
}

// A journal the previous version wrote (the whole tables, steps of whole
// accounts) is kept as it is and never read.
TEST(SessionRecovery, AJournalOfTheOlderVersionIsKeptAsideNotReplayed) {
  RecoveryFolder f;
  const std::string older = "\"KSD-JOURNAL\",1,2,0,3\r\n" + test::fileBytes(haus(), false);
  f.p.dir().write("HAUS.JRN", older);
  f.p.setKeys("ENTER ENTER F9 ENTER");  // open, the message, save
  f.p.run(kStart);
  EXPECT_TRUE(f.p.shown("Journal einer älteren Version - als HAUS.JRO behalten", 25));
  EXPECT_EQ(test::byteDifference(f.p.dir().read("HAUS.JRO"), older), "");
  EXPECT_FALSE(f.p.dir().exists("HAUS.JRN"));
}

TEST(SessionRecovery, ADamagedJournalIsKeptAsideAndReported) {
  // Each would read as a sound account file: the journal's own checksum
  // is what refuses them.
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"cut in half", [](std::string& j) { j.resize(j.size() / 2); }},
      {"key texts cut off",
       [](std::string& j) {
         j.resize(j.find("\"Neu 1\""));
         j.resize(j.rfind("\r\n") + 2);
       }},
      {"amount changed",
       [](std::string& j) { j[j.find(",100\r\n", j.find("\"Neu 1\"")) + 1] = '9'; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecoveryFolder f;
    f.p.setKeys(bookingKeys(1));
    f.p.run(kStart);
    std::string journal = f.p.dir().read("HAUS.JRN");
    c.damage(journal);
    f.p.dir().write("HAUS.JRN", journal);
    f.p.setKeys("ENTER ENTER F9 ENTER");  // open, the message, save
    f.p.run(kStart);
    EXPECT_TRUE(f.p.shown("Journal beschädigt - als HAUS.JRO behalten", 25));
    EXPECT_EQ(test::byteDifference(f.p.dir().read("HAUS.JRO"), journal), "");
    EXPECT_EQ(test::byteDifference(f.p.dir().read("HAUS.KTO"),
                                   RecoveryFolder::savedAfter(bookingKeys(0))),
              "");
  }
}

// A session discarded with ESC in the save dialog keeps its journal aside
// as HAUS.JRO: renamed back, it is offered again.
TEST(SessionRecovery, LeavingWithoutSavingKeepsTheJournalAsideAndNoChangeWritesNone) {
  RecoveryFolder f;
  f.p.setKeys(bookingKeys(1) + " ENTER ESC F9 ESC");  // discarded on purpose
  f.p.run(kStart);
  EXPECT_FALSE(f.p.dir().exists("HAUS.JRN"));
  ASSERT_TRUE(f.p.dir().exists("HAUS.JRO"));
  EXPECT_EQ(test::byteDifference(f.p.dir().read("HAUS.KTO"), f.original), "");

  std::filesystem::rename(f.p.dir().file("HAUS.JRO"), f.p.dir().file("HAUS.JRN"));
  f.p.setKeys("ENTER ENTER ESC F9 ENTER");  // restored, then saved
  f.p.run(kStart);
  EXPECT_EQ(
      test::byteDifference(f.p.dir().read("HAUS.KTO"), RecoveryFolder::savedAfter(bookingKeys(1))),
      "");
  EXPECT_FALSE(f.p.dir().exists("HAUS.JRN"));

  f.p.setKeys("ENTER ENTER ESC DOWN UP");  // looking only
  f.p.run(kStart);
  EXPECT_FALSE(f.p.dir().exists("HAUS.JRN"));
}

TEST(SessionRecovery, ACodedFileKeepsACodedJournalThatOpensWithItsPassword) {
  RecoveryFolder f(true);
  const std::string password = std::string("\"") + test::kSafetyPassword + "\" ENTER";
  std::string keys = bookingKeys(2);
  keys.replace(0, 5, "ENTER " + password);  // the password after opening
  f.p.setKeys(keys);
  f.p.run(kStart);
  const std::string journal = f.p.dir().read("HAUS.JRN");
  EXPECT_EQ(journal.find("Neu 1"), std::string::npos);
  EXPECT_EQ(journal.find("Konto"), std::string::npos);
  struct stat st;
  ASSERT_EQ(::stat(f.p.dir().file("HAUS.JRN").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "a coded file's journal is for its owner alone";

  f.p.setKeys("ENTER " + password + " ENTER F9 ENTER");
  f.p.run(kStart);
  EXPECT_NE(f.p.dir().read("HAUS.KTO").find("Neu 2"), std::string::npos);
  EXPECT_FALSE(f.p.dir().exists("HAUS.JRN"));
}

#ifdef KSD_PROGRAM
// The program itself, killed with SIGKILL at increasing moments of a scripted
// session: whatever it had reached, the file is untouched and the journal
// holds exactly one of the states the session passed through at a key wait.
class KilledProgram : public ::testing::Test {
 protected:
  static constexpr int kBookings = 6;

  pid_t start(const test::TempDir& dir) {
    const std::string keys = bookingKeys(kBookings);
    const std::string mainDir = "--main-dir=" + dir.path();
    pid_t pid = fork();
    if (pid == 0) {
      freopen("/dev/null", "w", stdout);
      freopen("/dev/null", "w", stderr);
      execl(KSD_PROGRAM, KSD_PROGRAM, "--headless", mainDir.c_str(), "--today=20.03.95",
            "--accounts=3", ("--keys=" + keys).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  }

  // Waits up to `limit` for the child; true when it ended by itself.
  static bool endsWithin(pid_t pid, std::chrono::microseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
      if (std::chrono::steady_clock::now() >= until) return false;
      const timespec step{0, 200'000};
      nanosleep(&step, nullptr);
    }
  }

  // The tables a journal replays to, as a fingerprint ("" for no journal).
  // A step whose write a kill cut short is left out at replay, so the
  // tables, not the bytes, tell the states apart.
  static std::string tablesIn(const test::TempDir& dir) {
    if (!dir.exists("HAUS.JRN")) return "";
    const std::string bytes = dir.read("HAUS.JRN");
    auto content = parseJournal(bytes);
    RunState s = haus();
    if (!content || !replayJournal(*content, s, nullptr).loaded()) return "unreadable";
    return std::to_string(tablesFingerprint(s));
  }

  // The tables of the journals of the session after 0..kBookings bookings.
  static std::set<std::string> reachableJournals() {
    std::set<std::string> journals;
    for (int n = 0; n <= kBookings; ++n) {
      RecoveryFolder f;
      f.p.setKeys(bookingKeys(n));
      f.p.run(kStart);
      journals.insert(tablesIn(f.p.dir()));
    }
    return journals;
  }
};

TEST_F(KilledProgram, TheJournalAlwaysHoldsAStateTheSessionReached) {
  const std::set<std::string> reachable = reachableJournals();
  const std::string original = test::fileBytes(haus(), false);

  // How long the whole session takes here, to spread the kills over it.
  test::TempDir probe;
  probe.write("HAUS.KTO", original);
  const auto began = std::chrono::steady_clock::now();
  pid_t pid = start(probe);
  ASSERT_TRUE(endsWithin(pid, std::chrono::seconds(20)));
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - began);
  EXPECT_TRUE(reachable.count(tablesIn(probe)));

  constexpr int kKills = 16;
  std::set<std::string> seen;
  for (int i = 0; i < kKills; ++i) {
    test::TempDir dir;
    dir.write("HAUS.KTO", original);
    pid = start(dir);
    if (!endsWithin(pid, whole * i / kKills)) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(test::byteDifference(dir.read("HAUS.KTO"), original), "") << "kill " << i;
    const std::string journal = tablesIn(dir);
    EXPECT_TRUE(reachable.count(journal)) << "kill " << i << ": a journal of tables no session "
                                          << "state had (" << journal << ")";
    seen.insert(journal);
  }
  RecordProperty("distinct_states_seen", static_cast<int>(seen.size()));
}
#endif

}  // namespace
}  // namespace ksd
