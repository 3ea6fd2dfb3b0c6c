#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/printer.hpp"
#include "platform/run_error.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

using test::TempDir;

// The error number a printer call raises, 0 when it succeeds.
template <class F>
int errorOf(F&& call) {
  try {
    call();
    return 0;
  } catch (const RunError& e) {
    return e.number();
  }
}

TEST(PlatformPrinter, FilePrinterAppendsBytesUnchanged) {
  TempDir dir;
  dir.write("OUT.PRN", "alt");
  const std::string bytes("\x1b@\0\r\n\xcd\xff", 7);
  for (auto setting : {"file:" + dir.file("OUT.PRN"), dir.file("OUT.PRN")}) {
    auto printer = makePrinter(setting);
    printer->open();
    printer->write(bytes);
    printer->close();
  }
  EXPECT_EQ(dir.read("OUT.PRN"), "alt" + bytes + bytes);
}

TEST(PlatformPrinter, UnreachableOrFullPrintersRaiseNotReadyErrors) {
  TempDir dir;
  struct Case {
    std::string setting;
    int onOpen, onWrite, onClose;
  } cases[] = {
      {"dev:" + dir.file("lp0"), err::kDeviceIo, err::kDeviceIo, 0},  // never created
      {"dev:" + dir.path(), err::kDeviceIo, err::kDeviceIo, 0},       // not writable as a file
      {"file:" + dir.file("NO/SUCH/DIR.PRN"), err::kDeviceIo, err::kDeviceIo, 0},
      {"dev:/dev/full", 0, err::kOutOfPaper, 0},
      {"cmd:cat", 0, 0, 0},  // reads all it is given (true may exit before the write)
      {"cmd:" + dir.file("no-such-spooler"), err::kDeviceIo, err::kDeviceIo, 0},
  };
  for (const auto& c : cases) {
    auto printer = makePrinter(c.setting);
    EXPECT_EQ(errorOf([&] { printer->open(); }), c.onOpen) << c.setting;
    EXPECT_EQ(errorOf([&] { printer->write("x"); }), c.onWrite) << c.setting;
    EXPECT_EQ(errorOf([&] { printer->close(); }), c.onClose) << c.setting;
  }
  EXPECT_FALSE(dir.exists("lp0"));
}

TEST(PlatformPrinter, SpoolerVerdictComesAtTheEndOfTheJob) {
  auto printer = makePrinter("cmd:false");
  printer->open();
  EXPECT_EQ(errorOf([&] { printer->close(); }), err::kDeviceIo);
}

TEST(PlatformPrinter, SpoolerThatStopsReadingGivesNotReady) {
  auto printer = makePrinter("cmd:false");
  printer->open();
  // More than a pipe holds: the writes meet the closed pipe at the latest.
  int error = errorOf([&] {
    for (int i = 0; i < 64; ++i) printer->write(std::string(4096, 'x'));
  });
  if (error == 0) error = errorOf([&] { printer->close(); });
  EXPECT_EQ(error, err::kDeviceIo);
}

TEST(PlatformPrinter, AJobThatLostBytesIsNotReadyToItsEnd) {
  // true exits without reading: more than a pipe holds meets the closed pipe.
  auto printer = makePrinter("cmd:true");
  printer->open();
  EXPECT_EQ(errorOf([&] { printer->write(std::string(1 << 20, 'x')); }), err::kDeviceIo);
  // The rest of the job goes nowhere, not to a second spooler that would
  // print it as a job of its own and let the end count as printed.
  EXPECT_EQ(errorOf([&] { printer->write("x"); }), err::kDeviceIo);
  EXPECT_EQ(errorOf([&] { printer->close(); }), err::kDeviceIo);
  // The next job starts afresh.
  printer->open();
  EXPECT_EQ(errorOf([&] { printer->close(); }), 0);
}

TEST(PlatformPrinter, APrinterFileIsNeverWrittenThroughALinkOrIntoAFifo) {
  TempDir dir, elsewhere;
  elsewhere.write("target", "kept");
  ::symlink(elsewhere.file("target").c_str(), dir.file("LINK.PRN").c_str());
  ::symlink(elsewhere.file("missing").c_str(), dir.file("DANGLING.PRN").c_str());
  ::mkfifo(dir.file("FIFO.PRN").c_str(), 0600);
  for (const char* name : {"LINK.PRN", "DANGLING.PRN", "FIFO.PRN"}) {
    auto printer = makePrinter("file:" + dir.file(name));
    EXPECT_EQ(errorOf([&] { printer->open(); }), err::kDeviceIo) << name;
    EXPECT_EQ(errorOf([&] { printer->write("x"); }), err::kDeviceIo) << name;
  }
  EXPECT_EQ(elsewhere.read("target"), "kept");
  EXPECT_FALSE(elsewhere.exists("missing"));
}

// A process that is there and not merely waiting to be reaped.
bool running(long pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t name = line.rfind(')');
  return name != std::string::npos && line.size() > name + 2 && line[name + 2] != 'Z';
}

// A killed process takes a moment to go: at most a second here.
bool endsSoon(long pid) {
  for (int i = 0; i < 200 && running(pid); ++i) {
    const timespec step{0, 5'000'000};
    ::nanosleep(&step, nullptr);
  }
  return !running(pid);
}

// A spooler that hangs, in each way one can: it gets the time limit, then
// it is ended with what it started, and the job is not printed.
TEST(PlatformPrinter, AHangingSpoolerIsEndedAfterItsTimeLimit) {
  TempDir dir;
  const std::string pids = dir.file("pids");
  const struct {
    const char* what;
    std::string script;
    size_t bytes;  // what the job sends: more than a pipe holds, or a little
  } cases[] = {
      {"reads everything, then hangs", "cat >/dev/null; sleep 30", 4096},
      {"never reads a large job", "sleep 30", 1 << 20},
      {"never reads a small job", "sleep 30", 16},
      {"closes its input, then hangs", "exec 0<&-; sleep 30", 1 << 20},
      {"leaves a child that hangs", "sleep 30 & echo $! >>\"$1\"; cat >/dev/null; wait", 4096},
  };
  for (const auto& c : cases) {
    dir.write("spool.sh", "echo $$ >\"$1\"\n" + c.script + "\n");
    auto printer = makePrinter("cmd:/bin/sh " + dir.file("spool.sh") + " " + pids,
                               std::chrono::milliseconds(200));
    printer->open();
    int error = errorOf([&] { printer->write(std::string(c.bytes, 'x')); });
    if (error == 0) error = errorOf([&] { printer->close(); });
    EXPECT_EQ(error, err::kDeviceIo) << c.what;
    EXPECT_TRUE(printer->sendsAtClose()) << "a failed spooler job is reported at once";
    std::istringstream started(dir.read("pids"));
    for (long pid; started >> pid;)
      EXPECT_TRUE(endsSoon(pid)) << c.what << ": process " << pid << " runs on";
  }
}

TEST(PlatformPrinter, SpoolerCommandRunsWithoutAShell) {
  TempDir dir;
  // With a shell this would create the file; as an argument list, "true"
  // merely gets two arguments it ignores.
  auto printer = makePrinter("cmd:true ;touch " + dir.file("INJECTED"));
  // "true" may exit before it is written to; only the file matters here.
  errorOf([&] { printer->open(); });
  errorOf([&] { printer->write("data"); });
  errorOf([&] { printer->close(); });
  EXPECT_FALSE(dir.exists("INJECTED"));
}

TEST(PlatformPrinter, EmptySettingsAreRefused) {
  for (auto setting : {"", "file:", "cmd:", "cmd:   "})
    EXPECT_THROW(makePrinter(setting), std::invalid_argument) << setting;
}

}  // namespace
}  // namespace ksd
