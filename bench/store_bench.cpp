// Load and save of the largest files the tables hold, in memory and through
// the host file system with fsync, against a plain read of the same bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/dos_files.hpp"
#include "safety/large_files.hpp"
#include "store/account_file_reader.hpp"
#include "store/account_file_writer.hpp"
#include "store/file_replacement.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

// Every account full up to slotLimit - 2, 49 standing orders in the first:
// the largest file a run with this account count holds.
RunState fullState(int accounts) {
  return test::largestState(accounts);
}

const CodingKey* keyFor(const RunState& s, bool coded) {
  static CodingKey key = *buildCodingKey("KASSANDO", s.codingText, s.workingDate);
  return coded ? &key : nullptr;
}

void BM_Save(benchmark::State& st) {
  RunState s = fullState(static_cast<int>(st.range(0)));
  const CodingKey* key = keyFor(s, st.range(1) != 0);
  std::string out;
  for (auto _ : st) {
    FormattedFile file = formatAccountFile(s, s.workingDate, key, nullptr, std::move(out));
    out = std::move(file).bytes();
    benchmark::DoNotOptimize(out.data());
  }
  st.counters["bytes"] = static_cast<double>(out.size());
}

void BM_Load(benchmark::State& st) {
  RunState s = fullState(static_cast<int>(st.range(0)));
  const CodingKey* key = keyFor(s, st.range(1) != 0);
  const std::string bytes = formatAccountFile(s, s.workingDate, key).bytes();
  RunState target = fullState(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    AccountFileReader reader(bytes);
    reader.readHeader(target);
    benchmark::DoNotOptimize(reader.readAccounts(target, key, nullptr));
  }
}

// The same file with line feeds alone, as an editor may leave it: reading
// it must cost what the CR LF file costs.
void BM_LoadLineFeedsOnly(benchmark::State& st) {
  RunState s = fullState(static_cast<int>(st.range(0)));
  std::string bytes = formatAccountFile(s, s.workingDate, nullptr).bytes();
  std::erase(bytes, '\r');
  RunState target = fullState(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    AccountFileReader reader(bytes);
    reader.readHeader(target);
    benchmark::DoNotOptimize(reader.readAccounts(target, nullptr, nullptr));
  }
}

// Read, parse, format and put in place with fsync on the host disk.
void BM_LoadAndSaveOnDisk(benchmark::State& st) {
  RunState s = fullState(static_cast<int>(st.range(0)));
  const CodingKey* key = keyFor(s, st.range(1) != 0);
  test::TempDir dir;
  HostDosFiles files(dir.path());
  SaveNames names = saveNames("C:\\", "BENCH");
  replaceKeepingBackup(files, names, formatAccountFile(s, s.workingDate, key).bytes(),
                       runPlainStep);
  for (auto _ : st) {
    std::string read = files.readFile(names.kto);
    AccountFileReader reader(read);
    reader.readHeader(s);
    reader.readAccounts(s, key, nullptr);
    replaceKeepingBackup(files, names, formatAccountFile(s, s.workingDate, key).bytes(),
                         runPlainStep);
  }
}

// What a plain `cat` of the file costs: read the bytes, nothing else.
void BM_PlainRead(benchmark::State& st) {
  RunState s = fullState(static_cast<int>(st.range(0)));
  test::TempDir dir;
  HostDosFiles files(dir.path());
  dir.write("BENCH.KTO", formatAccountFile(s, s.workingDate, nullptr).bytes());
  for (auto _ : st) benchmark::DoNotOptimize(files.readFile("C:\\BENCH.KTO"));
}

// Arguments: accounts (1: 4998 bookings + 49 standing; 10: 998 each), coded.
BENCHMARK(BM_Save)->Args({1, 0})->Args({1, 1})->Args({10, 0})->Args({10, 1})->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_Load)->Args({1, 0})->Args({1, 1})->Args({10, 0})->Args({10, 1})->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_LoadLineFeedsOnly)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSaveOnDisk)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ksd
