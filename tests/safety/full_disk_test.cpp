// Saves and exports on a disk that is full: a message, the files as they
// were, the tables untouched, and the next save after space is freed works.
// As root a small tmpfs is mounted over the run's folder; elsewhere the disk
// is filled by the fault-injecting file system.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "large_files.hpp"
#include "platform/run_error.hpp"
#include "print/export_file.hpp"
#include "store/account_file_reader.hpp"
#include "store/journal_keeper.hpp"
#include "store/save_account_file.hpp"
#include "store/session_journal.hpp"
#include "testkit/platform/differences.hpp"
#include "testkit/platform/faulty_dos_files.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

using test::HeadlessRun;

// A disk of limited room under the run's folder, for the life of the object.
class SmallDisk {
 public:
  SmallDisk(HeadlessRun& h, size_t bytes) : h_(h), folder_(h.dir().path()) {
    if (geteuid() == 0 &&
        ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options(bytes).c_str()) == 0) {
      mounted_ = true;
      return;
    }
    faulty_ = std::make_unique<test::FaultyDosFiles>(*h.platform().files);
    faulty_->diskFullAfter(bytes);
    real_ = std::move(h.platform().files);
    h.platform().files.reset(faulty_.release());
    faultyView_ = static_cast<test::FaultyDosFiles*>(h.platform().files.get());
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    if (real_) h_.platform().files = std::move(real_);
  }
  bool realDisk() const { return mounted_; }
  // Makes room for `bytes` more.
  void grow(size_t bytes) {
    if (mounted_) {
      struct statvfs now {};
      ::statvfs(folder_.c_str(), &now);
      const size_t used = (now.f_blocks - now.f_bfree) * now.f_frsize;
      ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT, options(used + bytes).c_str());
    } else {
      faultyView_->diskFullAfter(bytes);
    }
  }

 private:
  // tmpfs takes size=0 as no limit: one page is the least.
  static std::string options(size_t bytes) {
    return "size=" + std::to_string(std::max<size_t>(bytes, 4096));
  }
  HeadlessRun& h_;
  std::string folder_;
  bool mounted_ = false;
  std::unique_ptr<test::FaultyDosFiles> faulty_;
  test::FaultyDosFiles* faultyView_ = nullptr;
  std::unique_ptr<DosFiles> real_;
};

TEST(FullDisk, ASaveOfTheLargestFileFailsCleanlyAndSucceedsOnceThereIsRoom) {
  for (bool coded : {false, true}) {
    SCOPED_TRACE(coded ? "coded" : "plain");
    const int accounts = coded ? 10 : 1;
    HeadlessRun h("", accounts);
    const std::string old = test::fileBytes(test::largestState(accounts, 1), coded);
    // Room for the file and a small part of the new one.
    SmallDisk disk(h, old.size() + 64 * 1024);
    h.dir().write("HAUS.KTO", old);
    ASSERT_TRUE(readAccountFile(old, h.state(), coded ? test::kSafetyPassword : "").loaded());
    h.state().dataDirectory = "C:\\";
    h.state().account(0).slot(60).text = "geändert";
    const uint64_t tables = tablesFingerprint(h.state());

    // The disk error: ESC gives up; then the message and its key.
    const std::string password = std::string("\"") + test::kSafetyPassword + "\" ENTER ";
    h.setKeys((coded ? password : "") + "ESC ENTER");
    EXPECT_FALSE(saveAccountFile(h.run(), "HAUS", coded));
    EXPECT_NE(h.shotRow(25).find("Datei NICHT gesichert"), std::string::npos);
    EXPECT_EQ(test::byteDifference(h.dir().read("HAUS.KTO"), old), "");
    EXPECT_TRUE(h.dir().namesEndingIn(".$$$").empty());
    EXPECT_FALSE(h.dir().exists("HAUS.$OL"));
    EXPECT_EQ(tablesFingerprint(h.state()), tables);

    disk.grow(4 * old.size());
    h.setKeys(coded ? password : "");
    EXPECT_TRUE(saveAccountFile(h.run(), "HAUS", coded));
    EXPECT_EQ(test::byteDifference(h.dir().read("HAUS.OLD"), old), "");
    RunState again = test::largestState(accounts);
    ASSERT_TRUE(readAccountFile(h.dir().read("HAUS.KTO"), again, coded ? test::kSafetyPassword : "")
                    .loaded());
    EXPECT_EQ(test::firstDifference(again, h.state()), "");
  }
}

TEST(FullDisk, AnExportOnAFullDiskKeepsTheEarlierListAndSaysSo) {
  HeadlessRun h("ENTER");
  const std::string earlier = "fruehere Liste\r\n";
  SmallDisk disk(h, 16 * 1024);
  h.dir().write("LISTE.DAT", earlier);
  EXPECT_FALSE(writeExportFile(h.run(), "LISTE.DAT", std::string(200 * 1024, 'x')));
  EXPECT_NE(h.shotRow(25).find("Disketten- oder Laufwerk-Fehler  Nr.  61"), std::string::npos);
  EXPECT_EQ(h.dir().read("LISTE.DAT"), earlier);
  EXPECT_TRUE(h.dir().namesEndingIn(".$$$").empty());
  disk.grow(400 * 1024);
  EXPECT_TRUE(writeExportFile(h.run(), "LISTE.DAT", std::string(200 * 1024, 'x')));
}

// The journal on a full disk: the session goes on, the last complete journal
// stays, and the next key wait with room writes the current tables.
TEST(FullDisk, AJournalThatCannotBeWrittenKeepsTheLastOneAndCatchesUp) {
  HeadlessRun h("", 3);
  h.state() = test::largestState(3);
  h.state().dataDirectory = "C:\\";
  SmallDisk disk(h, 0);
  JournalKeeper journal(h.run(), "HAUS", {}, std::nullopt);
  journal.arm(0);
  h.state().account(1).slot(70).amount = 1;
  h.state().noteChange(1);
  journal.update();
  EXPECT_FALSE(h.dir().exists("HAUS.JRN"));
  EXPECT_TRUE(h.dir().namesEndingIn(".$$$").empty());

  disk.grow(8 * 1024 * 1024);
  journal.update();
  ASSERT_TRUE(h.dir().exists("HAUS.JRN"));
  const std::string first = h.dir().read("HAUS.JRN");

  disk.grow(1000);  // too little for the next one
  h.state().account(1).slot(71).amount = 2;
  h.state().noteChange(1);
  journal.update();
  EXPECT_EQ(test::byteDifference(h.dir().read("HAUS.JRN"), first), "");

  disk.grow(8 * 1024 * 1024);
  journal.update();
  const std::string bytes = h.dir().read("HAUS.JRN");
  auto content = parseJournal(bytes);
  ASSERT_TRUE(content);
  RunState replayed = test::largestState(3, 7);
  const LoadOutcome outcome = replayJournal(content->accountFile, replayed, nullptr);
  ASSERT_TRUE(outcome.loaded()) << int(outcome.result) << " line " << outcome.line << ": "
                                << outcome.reason;
  EXPECT_EQ(replayed.account(1).slot(71).amount, 2);
}

}  // namespace
}  // namespace ksd
