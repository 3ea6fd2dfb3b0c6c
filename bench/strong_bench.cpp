// The strong form's cost: the key derivation at its default (once per
// opening and per save), and what sealing and opening add to saving and
// loading the largest file and to a journal step, against the plain form.
#include <benchmark/benchmark.h>

#include <string>

#include "safety/large_files.hpp"
#include "store/account_file_reader.hpp"
#include "store/account_file_writer.hpp"
#include "store/journal_seal.hpp"
#include "store/session_journal.hpp"
#include "store/strong_file.hpp"

namespace ksd {
namespace {

// The sealing does not depend on the derivation's cost: the cheapest will do.
std::shared_ptr<const StrongKey> cheapKey() {
  return StrongKey::create("KASSANDO", {1, 8});
}

void BM_StrongKeyDerivation(benchmark::State& st) {
  const StrongParameters defaults;
  for (auto _ : st) benchmark::DoNotOptimize(StrongKey::create("KASSANDO", defaults));
}
BENCHMARK(BM_StrongKeyDerivation)->Iterations(5)->Unit(benchmark::kMillisecond);

// Save of the 10 x 998 file: plain (0) or strong (1), the derivation left out.
void BM_StrongSave(benchmark::State& st) {
  const RunState s = test::largestState(10);
  const auto key = cheapKey();
  const bool strong = st.range(0) != 0;
  for (auto _ : st) {
    const FormattedFile file = formatAccountFile(s, s.workingDate, nullptr);
    if (strong)
      benchmark::DoNotOptimize(sealAccountFile(*key, file.bytes()));
    else
      benchmark::DoNotOptimize(file.bytes().data());
  }
}
BENCHMARK(BM_StrongSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Load of the same file, plain (0) or strong (1), the derivation left out.
void BM_StrongLoad(benchmark::State& st) {
  const RunState s = test::largestState(10);
  const auto key = cheapKey();
  const bool strong = st.range(0) != 0;
  const std::string plain = formatAccountFile(s, s.workingDate, nullptr).bytes();
  const std::string sealed = sealAccountFile(*key, plain);
  RunState target = test::largestState(10, 1);
  for (auto _ : st) {
    if (strong) {
      const std::optional<std::string> opened = openStrongFile(*key, sealed);
      benchmark::DoNotOptimize(readAccountFile(*opened, target));
    } else {
      benchmark::DoNotOptimize(readAccountFile(plain, target));
    }
  }
}
BENCHMARK(BM_StrongLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One journal step of a changed booking in the 10 x 998 tables: formatting
// alone (0), or formatted and sealed as a record (1).
void BM_StrongJournalStep(benchmark::State& st) {
  RunState s = test::largestState(10);
  s.account(3).changedSlots = {false, false, 700, 700};
  JournalSeal seal(cheapKey());
  const bool strong = st.range(0) != 0;
  std::string out;
  for (auto _ : st) {
    formatJournalStep(s, {3}, nullptr, out);
    if (strong) seal.sealStep(out);
    benchmark::DoNotOptimize(out.data());
  }
  st.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_StrongJournalStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ksd
