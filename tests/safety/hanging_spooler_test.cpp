// A spooler that never ends cannot hang the program: the built program with
// a short --spooler-timeout, printing the ledger to spoolers that hang in
// every way, in both print forms.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "program_child.hpp"
#include "testkit/platform/temp_dir.hpp"

#ifdef KSD_PROGRAM
namespace ksd {
namespace {

using test::TempDir;

TEST(HangingSpooler, EveryHangingSpoolerIsEndedAndThePrintoutIsNotReady) {
  const char* const spoolers[] = {
      "cat >/dev/null; sleep 60",  // reads the printout, then hangs
      "sleep 60",                  // never reads
      "exec 0<&-; sleep 60",       // closes its input, then hangs
  };
  // All at once: each one waits out its limit.
  struct Run {
    std::string what;
    TempDir main;
    pid_t pid = -1;
  };
  std::vector<std::unique_ptr<Run>> runs;
  for (const char* format : {"raw", "pdf"}) {
    for (const char* spooler : spoolers) {
      auto& r = *runs.emplace_back(std::make_unique<Run>());
      r.what = std::string(format) + ", " + spooler;
      r.main.write("HAUS.KTO", test::readAll(std::string(KSD_TEST_DATA) + "/PLAIN.KTO"));
      r.main.write("spool.sh", std::string(spooler) + "\n");
      // The ledger of account 1, printed from its first booking, with a heading.
      r.pid = test::start({"--headless", "--today=20.03.95", "--main-dir=" + r.main.path(),
                           "--printer=cmd:/bin/sh " + r.main.file("spool.sh"),
                           "--spooler-timeout=1", std::string("--print-format=") + format,
                           "--keys=ENTER ENTER P \"1\" ENTER ENTER \"Konto\" ENTER ENTER ESC F9",
                           "--screens=" + r.main.file("screens.jsonl")},
                          r.main.file("err"));
    }
  }
  for (const auto& r : runs) {
    EXPECT_EQ(test::finish(r->pid), 0) << r->what;
    const std::string screens = r->main.read("screens.jsonl");
    const size_t box = screens.find("D R U C K E R   nicht bereit !!");
    EXPECT_NE(box, std::string::npos) << r->what;
    // The session went on to the main menu after the box.
    EXPECT_NE(screens.find("H   A   U   P   T   M   E   N   U   E", box), std::string::npos)
        << r->what;
  }
}

}  // namespace
}  // namespace ksd
#endif
