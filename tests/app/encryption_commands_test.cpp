/*
 * Runs encrypt, decrypt and the reading commands through runCommand against HAUS.KTO in a
 * temporary folder and checks the exit status, the messages and the bytes left on disk. The
 * fixture's run() adds the file name, hands over passwords from a pipe or from the typed queue and
 * returns both output streams. Folder and queue are shared by the runs of one test, so a command
 * works on what the one before it left, and the order of the runs matters.
 */
#include "app/encryption_commands.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/command_file.hpp"
#include "app/command_save.hpp"
#include "app/command_table.hpp"
#include "platform/host.hpp"
#include "store/strong_file.hpp"
#include "testkit/platform/test_data.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

constexpr const char* kCodingText = "TESTCODINGTXT";

struct Result {
  int status;
  std::string out, err;
};

// A file descriptor that reads the given lines, closed at the end.
class Lines {
 public:
  explicit Lines(const std::string& text) {
    EXPECT_EQ(::pipe(fds_), 0);
    // The whole text is written before anything reads it, so it has to fit into the pipe's buffer.
    // Closing the write end afterwards lets a reader meet the end of input after the last line
    // instead of waiting.
    EXPECT_EQ(::write(fds_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fds_[1]);
  }
  ~Lines() { ::close(fds_[0]); }
  std::string fd() const { return std::to_string(fds_[0]); }

 private:
  int fds_[2];
};

class StrongCommands : public ::testing::Test {
 protected:
  void SetUp() override { dir.write("HAUS.KTO", test::fixture("PLAIN.KTO")); }

  std::string file() const { return dir.file("HAUS.KTO"); }

  // The command with the passwords of `lines` on a descriptor, or from the
  // terminal stand-in when lines is empty.
  Result run(const std::string& command, const std::string& lines,
             std::vector<std::string> more = {}) {
    std::vector<std::string> args = {command, file()};
    // Declared outside the if so that the pipe stays open until runCommand has returned; as a
    // local of the block it would be closed before the command could read from it.
    std::optional<Lines> fd;
    if (!lines.empty()) {
      fd.emplace(lines);
      args.insert(args.end(), {"--password-fd", fd->fd()});
    }
    args.insert(args.end(), more.begin(), more.end());
    std::ostringstream out, err;
    CommandSetting setting{kCodingText, dir.path(), "", {}, {}, {1, 8}};
    // Each question takes the front answer off typed. An empty queue returns false, which is how a
    // test plays a missing terminal or a second question left unanswered.
    setting.askSecret = [this](const std::string&, std::string& s) {
      if (typed.empty()) return false;
      s = typed.front();
      typed.erase(typed.begin());
      return true;
    };
    const int status = runCommand(args, setting, out, err);
    return {status, out.str(), err.str()};
  }

  // The one dated backup of HAUS.
  std::string backup() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("backup")))
      found.push_back(entry.path().filename().string());
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? "" : "backup/" + found[0];
  }

  test::TempDir dir;
  std::vector<std::string> typed;  // what the terminal stand-in answers, in turn
};

TEST_F(StrongCommands, EncryptSealsInPlaceAndTheFileCommandsOpenItWithItsPassword) {
  const Result plainCsv = run("export", "", {"--format", "csv"});
  ASSERT_EQ(plainCsv.status, 0) << plainCsv.err;
  const std::vector<std::string> month = {"--month", "03.1995", "--today", "20.03.95"};
  const Result plainReport = run("report", "", month);
  ASSERT_EQ(plainReport.status, 0) << plainReport.err;

  typed = {"haus1", "HAUS1"};  // asked twice on the terminal, taken in capitals
  const Result encrypted = run("encrypt", "");
  ASSERT_EQ(encrypted.status, 0) << encrypted.err;
  // The file and its earlier versions, NAME.OLD and the dated backup of the
  // plain file, are all sealed; the versions are the plain file's bytes.
  for (const std::string& name : {std::string("HAUS.KTO"), std::string("HAUS.OLD"), backup()}) {
    EXPECT_TRUE(isStrongFile(dir.read(name))) << name;
    // GIRO KONTO is an account name in the plain file, so finding it in the bytes would mean that
    // content was still readable.
    EXPECT_EQ(dir.read(name).find("GIRO KONTO"), std::string::npos) << name;
  }
  Lines password("HAUS1\n");
  ASSERT_TRUE(
      loadFileForCommand(dir.file("HAUS.OLD"), std::stoi(password.fd()), kCodingText).loaded());

  const Result check = run("check", "HAUS1\n");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("stark verschlüsselte Datei"), std::string::npos) << check.out;
  EXPECT_EQ(run("export", "HAUS1\n", {"--format", "csv"}).out, plainCsv.out);
  EXPECT_EQ(run("report", "HAUS1\n", month).out, plainReport.out);

  const Result wrong = run("check", "HAUS2\n");
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.out.find("fehlerhaft: falsches Kennwort"), std::string::npos) << wrong.out;

  // The sealed bytes are kept to show that a second encrypt and a decrypt with the wrong password
  // leave the file as it was.
  const std::string sealed = dir.read("HAUS.KTO");
  EXPECT_EQ(run("encrypt", "HAUS1\n").status, 1);  // already strong
  EXPECT_EQ(run("decrypt", "HAUS2\n").status, 1);
  EXPECT_EQ(dir.read("HAUS.KTO"), sealed);
  const Result decrypted = run("decrypt", "HAUS1\n");
  ASSERT_EQ(decrypted.status, 0) << decrypted.err;
  EXPECT_EQ(dir.read("HAUS.KTO"), test::fixture("PLAIN.KTO"));
  EXPECT_EQ(dir.read("HAUS.OLD"), sealed);  // the backups are sealed copies
}

TEST_F(StrongCommands, ACodedFileTakesItsPasswordThenTheNewOne) {
  dir.write("HAUS.KTO", test::fixture("CODED.KTO"));
  // The first line opens the coded file, the second becomes the new password; the check after it
  // passes with NEU1 alone.
  ASSERT_EQ(run("encrypt", "HAUS\nNEU1\n").status, 0);
  EXPECT_TRUE(isStrongFile(dir.read("HAUS.KTO")));
  EXPECT_EQ(run("check", "NEU1\n").status, 0);
}

TEST_F(StrongCommands, RefusesWhatThePasswordDialogCouldNotTypeAndLeavesTheFile) {
  // In turn: two answers that differ, three letters, a hyphen, a second question without an
  // answer, and 17 letters.
  for (std::vector<std::string> answers : {std::vector<std::string>{"HAUS1", "HAUS2"},
                                           {"HAU", "HAU"},
                                           {"HAUS-1", "HAUS-1"},
                                           {"HAUS1"},
                                           {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQ"}}) {
    // Assigning replaces the queue, so an answer left over from a case refused early cannot slip
    // into the next.
    typed = answers;
    const Result r = run("encrypt", "");
    EXPECT_EQ(r.status, 1) << answers[0];
    EXPECT_NE(r.err.find("die Datei bleibt unverändert"), std::string::npos) << r.err;
    EXPECT_EQ(dir.read("HAUS.KTO"), test::fixture("PLAIN.KTO"));
  }
  EXPECT_EQ(run("encrypt", "").status, 1);  // no terminal at all
  dir.write("HAUS.JRN", "a lost session's changes");
  EXPECT_NE(run("encrypt", "HAUS1\n").err.find("ungesicherte Änderungen"), std::string::npos);
  // The journal has to go before the next checks, or its refusal could stand in for theirs.
  std::filesystem::remove(dir.file("HAUS.JRN"));
  EXPECT_EQ(run("decrypt", "HAUS1\n").status, 1);  // not strong
  EXPECT_EQ(run("encrypt", "HAUS1\n", {"--extra"}).status, 2);
  // Kept in a named variable, the lock lasts to the end of the test and is still held while
  // encrypt runs.
  const FileLock session = lockFileForCommand(file());
  const Result locked = run("encrypt", "HAUS1\n");
  EXPECT_EQ(locked.status, 1);
  EXPECT_NE(locked.err.find("ist in einer Sitzung oder einem anderen Befehl offen"),
            std::string::npos)
      << locked.err;
  EXPECT_EQ(dir.read("HAUS.KTO"), test::fixture("PLAIN.KTO"));
}

// Damage is told as damage by the commands too, never as a wrong password.
TEST_F(StrongCommands, ADamagedStrongFileIsNotSound) {
  ASSERT_EQ(run("encrypt", "HAUS1\n").status, 0);
  const std::string sealed = dir.read("HAUS.KTO");
  for (size_t at : {size_t{20}, size_t{70}, sealed.size() - 3}) {
    // Every round starts from the sealed bytes and flips one bit of one byte, so no damage adds up
    // across the offsets.
    std::string changed = sealed;
    changed[at] = static_cast<char>(changed[at] ^ 0x08);
    dir.write("HAUS.KTO", changed);
    const Result r = run("check", "HAUS1\n");
    EXPECT_EQ(r.status, 1) << at;
    EXPECT_NE(r.out.find("fehlerhaft: beschädigt"), std::string::npos) << r.out;
    EXPECT_EQ(run("decrypt", "HAUS1\n").status, 1);
    EXPECT_EQ(dir.read("HAUS.KTO"), changed);
  }
}

}  // namespace
}  // namespace ksd
