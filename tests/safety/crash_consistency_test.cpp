// Saves, exports and the hand-over file under failures at every step and
// under a real SIGKILL: what is on disk is always a complete version.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include "large_files.hpp"
#include "platform/dos_files.hpp"
#include "platform/host.hpp"
#include "platform/run_error.hpp"
#include "store/account_file_reader.hpp"
#include "store/backup_files.hpp"
#include "store/file_replacement.hpp"
#include "store/journal_keeper.hpp"
#include "store/session_journal.hpp"
#include "store/strong_file.hpp"
#include "testkit/platform/differences.hpp"
#include "testkit/platform/faulty_dos_files.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

using test::FaultyDosFiles;
using test::TempDir;
using Op = FaultyDosFiles::Op;

enum class Form { Plain, Coded, Strong };

const char* nameOf(Form form) {
  return form == Form::Plain ? "plain" : form == Form::Coded ? "coded" : "strong";
}

// The key of the strong versions, at the least cost the derivation takes.
const StrongKey& strongKey() {
  static const std::shared_ptr<const StrongKey> key =
      StrongKey::create(test::kSafetyPassword, {1, 8});
  return *key;
}

// Three complete versions of the largest file: the backup, the file, the save.
struct Versions {
  std::string older, old, fresh;
  Form form;
  int accounts;
};

Versions largestVersions(Form form) {
  const int accounts = form == Form::Plain ? 1 : 10;
  auto bytes = [&](int variant) {
    const std::string file =
        test::fileBytes(test::largestState(accounts, variant), form == Form::Coded);
    return form == Form::Strong ? sealAccountFile(strongKey(), file) : file;
  };
  return {bytes(2), bytes(1), bytes(0), form, accounts};
}

bool loads(const std::string& bytes, const Versions& v) {
  RunState s = test::emptyState(v.accounts);
  if (v.form == Form::Strong) {
    const std::optional<std::string> plain = openStrongFile(strongKey(), bytes);
    return plain && readAccountFile(*plain, s).loaded();
  }
  return readAccountFile(bytes, s, v.form == Form::Coded ? test::kSafetyPassword : "").loaded();
}

struct SaveFolder {
  TempDir dir;
  HostDosFiles host{dir.path()};
  FaultyDosFiles faulty{host};

  explicit SaveFolder(const Versions& v) {
    dir.write("HAUS.KTO", v.old);
    dir.write("HAUS.OLD", v.older);
  }
  void save(const Versions& v) {
    replaceKeepingBackup(faulty, saveNames("C:\\", "HAUS"), v.fresh, runPlainStep);
  }
};

// The file is the old or the new version and loads; the backup is a complete
// earlier version.
void expectConsistent(const TempDir& dir, const Versions& v, const std::string& where) {
  const std::string kto = dir.read("HAUS.KTO");
  EXPECT_EQ(test::versionDifference(kto, {v.old, v.fresh}), "") << where;
  EXPECT_TRUE(loads(kto, v)) << where;
  const std::string old = dir.read("HAUS.OLD");
  EXPECT_EQ(test::versionDifference(old, {v.older, v.old}), "") << where;
}

TEST(CrashConsistency, AFailureAtAnyStepOfASaveOfTheLargestFile) {
  for (Form form : {Form::Plain, Form::Coded, Form::Strong}) {
    const Versions v = largestVersions(form);
    for (Op op : {Op::Create, Op::Write, Op::Sync, Op::Close, Op::Read, Op::Rename, Op::Remove,
                  Op::SyncFolder}) {
      for (int n = 1; n <= 2; ++n) {
        const std::string where = std::string(nameOf(form)) + " op " + std::to_string(int(op)) +
                                  " call " + std::to_string(n);
        SaveFolder f(v);
        f.faulty.failAt(op, n, err::kDeviceIo);
        try {
          f.save(v);
        } catch (const RunError&) {
        }
        expectConsistent(f.dir, v, where);
      }
    }
  }
}

TEST(CrashConsistency, AStopBeforeAnyChangeOfASaveOfTheLargestFile) {
  for (Form form : {Form::Plain, Form::Coded, Form::Strong}) {
    const Versions v = largestVersions(form);
    SaveFolder dry(v);
    dry.save(v);
    const int steps = dry.faulty.changingCalls();
    ASSERT_GE(steps, 8);
    for (int stop = 1; stop <= steps + 1; ++stop) {
      const std::string where = std::string(nameOf(form)) + ", stop " + std::to_string(stop);
      SaveFolder f(v);
      f.faulty.stopBefore(stop);
      try {
        f.save(v);
        f.faulty.cutPower();  // right after the save said it is done
      } catch (const FaultyDosFiles::Stopped&) {
      }
      expectConsistent(f.dir, v, where);
      if (stop > steps) {
        EXPECT_EQ(f.dir.read("HAUS.KTO"), v.fresh) << "a done save is durable: " << where;
        EXPECT_EQ(f.dir.read("HAUS.OLD"), v.old) << where;
      }
    }
  }
}

TEST(CrashConsistency, AStopAtAnyStepOfAnExportLeavesTheOldOrTheNewFile) {
  const std::string oldList = "Liste alt\r\n", newList = std::string(70000, 'x') + "\r\n";
  TempDir dryDir;
  HostDosFiles dryHost(dryDir.path());
  FaultyDosFiles dry(dryHost);
  writeFileAtomically(dry, "C:\\LISTE.TXT", newList);
  for (int stop = 1; stop <= dry.changingCalls(); ++stop) {
    TempDir dir;
    dir.write("LISTE.TXT", oldList);
    HostDosFiles host(dir.path());
    FaultyDosFiles faulty(host);
    faulty.stopBefore(stop);
    EXPECT_THROW(writeFileAtomically(faulty, "C:\\LISTE.TXT", newList), FaultyDosFiles::Stopped);
    const std::string now = dir.read("LISTE.TXT");
    EXPECT_EQ(test::versionDifference(now, {oldList, newList}), "") << "stop " << stop;
  }
}

// What a power cut leaves: a file's data up to its last sync, a folder's
// names as its last sync left them.
TEST(CrashConsistency, APowerCutKeepsWhatTheSyncsMadeDurableAndNothingElse) {
  TempDir dir;
  dir.write("APPEND.TXT", "kept");
  dir.write("GONE.TXT", "removed");
  dir.write("TARGET.TXT", "replaced");
  HostDosFiles host(dir.path());
  FaultyDosFiles faulty(host);
  auto synced = faulty.create("C:\\SYNCED.TXT");
  synced->write("durable");
  synced->sync();
  faulty.syncFolderOf("C:\\SYNCED.TXT");
  synced->write(" and lost");
  faulty.openToAppend("C:\\APPEND.TXT")->write(" and lost");
  auto temp = faulty.create("C:\\TARGET.$$$");
  temp->write("new");
  temp->sync();
  faulty.rename("C:\\TARGET.$$$", "C:\\TARGET.TXT");
  faulty.remove("C:\\GONE.TXT");
  faulty.create("C:\\NEW.TXT")->sync();
  faulty.cutPower();
  EXPECT_EQ(dir.read("SYNCED.TXT"), "durable");
  EXPECT_EQ(dir.read("APPEND.TXT"), "kept");
  EXPECT_EQ(dir.read("TARGET.TXT"), "replaced") << "the rename is undone";
  EXPECT_FALSE(dir.exists("TARGET.$$$")) << "so is the create of the renamed file";
  EXPECT_EQ(dir.read("GONE.TXT"), "removed") << "the removal is undone";
  EXPECT_FALSE(dir.exists("NEW.TXT")) << "the create is undone";
  EXPECT_THROW(faulty.remove("C:\\SYNCED.TXT"), FaultyDosFiles::Stopped);
}

// A child process that writes the two versions in turn until it is killed.
template <class Write>
pid_t writeForever(Write write) {
  pid_t pid = fork();
  if (pid == 0) {
    for (int i = 0;; ++i) write(i % 2);
  }
  return pid;
}

void sleepMicroseconds(long us) {
  const timespec t{us / 1'000'000, (us % 1'000'000) * 1000};
  nanosleep(&t, nullptr);
}

constexpr int kKills = 12;

// Kill i lands after a delay that grows with i up to a few writes' time; no
// wait is longer than that.
long killDelay(int i) {
  return 500 + i * 1500;
}

TEST(CrashConsistency, ASaveKilledAtAnyMomentLeavesACompleteFile) {
  for (Form form : {Form::Plain, Form::Coded, Form::Strong}) {
    const Versions v = largestVersions(form);
    for (int i = 0; i < kKills; ++i) {
      TempDir dir;
      dir.write("HAUS.KTO", v.old);
      dir.write("HAUS.OLD", v.older);
      pid_t pid = writeForever([&](int which) {
        HostDosFiles host(dir.path());
        replaceKeepingBackup(host, saveNames("C:\\", "HAUS"), which ? v.old : v.fresh,
                             runPlainStep);
      });
      ASSERT_GT(pid, 0);
      sleepMicroseconds(killDelay(i));
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      const std::string kto = dir.read("HAUS.KTO");
      EXPECT_EQ(test::versionDifference(kto, {v.old, v.fresh}), "") << "kill " << i;
      EXPECT_TRUE(loads(kto, v)) << "kill " << i;
      const std::string old = dir.read("HAUS.OLD");
      EXPECT_EQ(test::versionDifference(old, {v.older, v.old, v.fresh}), "") << "kill " << i;
    }
  }
}

TEST(CrashConsistency, ExportAndHandOverFileKilledAtAnyMomentStayWhole) {
  const std::string a = std::string(90000, 'a') + "\r\n", b = "kurz\r\n";
  for (int i = 0; i < kKills; ++i) {
    TempDir dir;
    dir.write("LISTE.TXT", a);
    dir.write("KSD.TMP", a);
    pid_t pid = writeForever([&](int which) {
      HostDosFiles host(dir.path());
      writeFileAtomically(host, "C:\\LISTE.TXT", which ? a : b);
      writeHostFileAtomically(dir.file("KSD.TMP"), which ? a : b);
    });
    ASSERT_GT(pid, 0);
    sleepMicroseconds(killDelay(i));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    for (const char* name : {"LISTE.TXT", "KSD.TMP"}) {
      const std::string now = dir.read(name);
      EXPECT_EQ(test::versionDifference(now, {a, b}), "") << name << ", kill " << i;
    }
  }
}

// The journal is on the disk before the program waits for the user. Keys
// that are already there (a script) are answered first; their steps are
// synced together at the first wait that waits.
TEST(CrashConsistency, AJournalStepIsSyncedBeforeTheProgramWaitsForTheUser) {
  test::HeadlessRun h("ENTER", 3);  // one scripted key is waiting
  h.state() = test::largestState(3);
  h.state().dataDirectory = "C:\\";
  struct Restore {
    Platform& platform;
    std::unique_ptr<DosFiles> real;
    ~Restore() { platform.files = std::move(real); }
  } restore{h.platform(), std::move(h.platform().files)};
  h.platform().files = std::make_unique<FaultyDosFiles>(*restore.real);
  auto& faulty = static_cast<FaultyDosFiles&>(*h.platform().files);
  JournalKeeper journal(h.run(), "HAUS", {}, std::nullopt);
  journal.arm(0);
  auto change = [&](int slot, int64_t amount) {
    h.state().account(1).slot(slot).amount = amount;
    h.state().noteChange(1);
    journal.update();
  };
  change(70, 1);  // the tables whole, synced
  const int syncs = faulty.calls(Op::Sync);
  change(71, 2);  // a step, while the script's key waits
  EXPECT_EQ(faulty.calls(Op::Sync), syncs);

  h.setKeys("");  // the next read would wait
  journal.update();
  EXPECT_EQ(faulty.calls(Op::Sync), syncs + 1);
  faulty.stopBefore(faulty.changingCalls() + 1);  // a power cut now
  EXPECT_THROW(faulty.remove("C:\\NICHTS.TXT"), FaultyDosFiles::Stopped);
  const std::string bytes = h.dir().read("HAUS.JRN");
  auto content = parseJournal(bytes);
  ASSERT_TRUE(content);
  RunState replayed = test::largestState(3, 7);
  ASSERT_TRUE(replayJournal(*content, replayed, nullptr).loaded());
  EXPECT_EQ(replayed.account(1).slot(71).amount, 2);
}

// A journal keeper on the fault model, over a run of three large accounts.
struct JournalUnderPowerCut {
  test::HeadlessRun h{"ENTER ENTER", 3};
  std::unique_ptr<DosFiles> real = std::move(h.platform().files);
  FaultyDosFiles* faulty = nullptr;
  std::optional<JournalKeeper> journal;

  JournalUnderPowerCut() {
    h.state() = test::largestState(3);
    h.state().dataDirectory = "C:\\";
    h.platform().files = std::make_unique<FaultyDosFiles>(*real);
    faulty = static_cast<FaultyDosFiles*>(h.platform().files.get());
    journal.emplace(h.run(), "HAUS", JournalBase{}, std::nullopt);
  }
  ~JournalUnderPowerCut() {
    journal.reset();
    h.platform().files = std::move(real);
  }
  void change(int slot, int64_t amount) {
    h.state().account(1).slot(slot).amount = amount;
    h.state().noteChange(1);
    journal->update();
  }
  // The amount of account 2's slot that the journal left on the disk gives.
  std::optional<int64_t> replayed(int slot) {
    const std::string bytes = h.dir().read("HAUS.JRN");
    auto content = parseJournal(bytes);
    RunState state = test::largestState(3, 7);
    if (!content || !replayJournal(*content, state, nullptr).loaded()) return std::nullopt;
    return state.account(1).slot(slot).amount;
  }
};

TEST(CrashConsistency, EveryJournalChangeIsDurableOnceItIsMade) {
  {
    JournalUnderPowerCut j;
    j.journal->arm(0);
    j.change(70, 1);  // the first change writes the tables whole
    j.faulty->cutPower();
    ASSERT_TRUE(j.h.dir().exists("HAUS.JRN"));
    EXPECT_EQ(j.replayed(70), 1);
  }
  {
    JournalUnderPowerCut j;
    j.journal->arm(0);
    j.change(70, 1);
    j.journal->finish(true);  // the file was saved: its journal is gone for good
    j.faulty->cutPower();
    EXPECT_FALSE(j.h.dir().exists("HAUS.JRN"));
  }
  {
    JournalUnderPowerCut j;
    j.h.dir().write("HAUS.JRN", "no journal");
    EXPECT_EQ(j.journal->offerRecovery(), JournalKeeper::Recovery::Unreadable);
    j.faulty->cutPower();
    EXPECT_FALSE(j.h.dir().exists("HAUS.JRN")) << "a journal set aside is not offered again";
    EXPECT_EQ(j.h.dir().read("HAUS.JRO"), "no journal");
  }
}

TEST(CrashConsistency, LeftoversTidiedAtAnOpeningStayTidied) {
  TempDir dir;
  dir.write("HAUS.KTO", "file");
  dir.write("HAUS.KTO.123.$$$", "a save's temporary file");
  HostDosFiles host(dir.path());
  FaultyDosFiles faulty(host);
  tidyLeftovers(faulty, "C:\\", "HAUS");
  faulty.cutPower();
  EXPECT_EQ(dir.namesEndingIn("$$$"), std::vector<std::string>{});
}

}  // namespace
}  // namespace ksd
