// Feeds arbitrary bytes to the account-file reader. Whatever it accepts must
// write out again and read back to the same bytes; nothing may crash.
// Under clang this is a libFuzzer driver; otherwise main() runs a seeded
// mutation loop over the fixture files for a bounded time.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/integer_text.hpp"
#include "store/account_file_reader.hpp"
#include "store/account_file_writer.hpp"

namespace {

// One state is made on first use and kept for all inputs, so dimensionTables runs only once. What
// one file leaves in it is still there when the next is read, and the reader has to replace it.
ksd::RunState& state() {
  static ksd::RunState s = [] {
    ksd::RunState r;
    r.accountCountSetting = 2;
    r.codingText = "TESTCODINGTXT";
    r.dimensionTables();
    return r;
  }();
  return s;
}

// This is only a view, so the bytes have to live until the last check on them is done.
std::string_view current;  // the input under test, written out on a failure

// Aborts instead of returning, so that both drivers stop at the first failing input. If the output
// file cannot be opened, the abort still comes.
void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz check failed: %s; input in fuzz-failure.kto\n", what);
    if (std::FILE* f = std::fopen("fuzz-failure.kto", "wb")) {
      std::fwrite(current.data(), 1, current.size(), f);
      std::fclose(f);
    }
    std::abort();
  }
}

void fuzzOne(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  current = bytes;
  ksd::RunState& s = state();
  ksd::AccountFileReader header(bytes);
  // A refusal is a proper answer to arbitrary bytes; only accepted files go on to the checks.
  if (!header.readHeader(s).loaded()) return;
  const bool coded = header.header().coded();
  // The header has to be read first, because it tells whether the file is coded and so which
  // password to pass.
  const char* password = coded ? "HAUS" : "";
  if (!ksd::readAccountFile(bytes, s, password).loaded()) return;
  for (int i = 0; i <= s.lastAccountIndex; ++i) {
    const auto& a = s.account(i);
    // The last slot is 0 or above 50, so 1 to 50 fail here.
    check(a.lastSlot == 0 || (a.lastSlot > 50 && a.lastSlot <= s.slotLimit - 2), "lastSlot");
    check(a.standingCount >= 0 && a.standingCount <= 49, "standingCount");
  }
  // Key texts lose a trailing " 0" or " 1" at every load, by design; take
  // them to where that stops before comparing two rounds.
  for (int i = 0; i <= s.lastAccountIndex; ++i)
    for (auto& t : s.account(i).keyTexts)
      while (t.size() >= 2 && t[t.size() - 2] == ' ' && (t.back() == '0' || t.back() == '1'))
        t.resize(t.size() - 2);
  // k points into key, so key has to stay alive for both formatting calls. The key and the files
  // take their date from the same state, so that the two files can come out equal.
  auto key = ksd::buildCodingKey(password, s.codingText, s.lastAccessDate);
  const ksd::CodingKey* k = key ? &*key : nullptr;
  const ksd::FormattedFile formatted = ksd::formatAccountFile(s, s.lastAccessDate, k);
  check(formatted.written(), "format");
  const std::string& first = formatted.bytes();
  // This reads over the state that was just written. The bytes in formatted are separate from it,
  // so first can still be compared afterwards.
  ksd::LoadOutcome back = ksd::readAccountFile(first, s, password);
  if (!back.loaded()) {
    std::fprintf(stderr, "written file refused at line %d: %s\n", back.line, back.reason.c_str());
    // The file to save is now the written one, since that is what the reader refused.
    current = first;
  }
  check(back.loaded(), "reads back");
  const ksd::FormattedFile again = ksd::formatAccountFile(s, s.lastAccessDate, k);
  check(again.written(), "format again");
  // The two written files are compared, not the input, as the reader may accept a form that the
  // writer would spell differently.
  check(first == again.bytes(), "same bytes");
}

}  // namespace

#ifdef KSD_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzOne(data, size);
  return 0;
}
#else
namespace {

// Binary mode keeps the line ends as they are in the file. A path that cannot be opened gives an
// empty string, which still works as a seed.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void mutate(std::string& s, std::mt19937& random) {
  // Makes one to four edits. With an empty string the position is 0, where insert and resize are
  // still valid, and the edits that need a character are skipped.
  int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits; ++e) {
    size_t at = s.empty() ? 0 : random() % s.size();
    switch (random() % 6) {
      case 0:
        if (!s.empty()) s[at] = static_cast<char>(random());
        break;
      case 1:
        if (!s.empty()) s[at] = static_cast<char>(s[at] ^ (1 << (random() % 8)));
        break;
      case 2:
        // The modulus has to equal the 12 characters in the literal.
        s.insert(at, 1, "\r\n\",~-019*+ "[random() % 12]);
        break;
      case 3:
        // The length may reach past the end, as erase stops there by itself.
        if (!s.empty()) s.erase(at, 1 + random() % 8);
        break;
      case 4:
        s.resize(at);
        break;
      default:
        if (!s.empty()) s.insert(at, s.substr(random() % s.size(), random() % 40));
        break;
    }
  }
}

}  // namespace

// fuzz_account_file SECONDS SEED FILE...
int main(int argc, char** argv) {
  // At least one file is required, because the loop below takes a remainder by the number of
  // seeds.
  const auto seconds = argc >= 4 ? ksd::parseInteger(argv[1]) : std::nullopt;
  const auto seed = argc >= 4 ? ksd::parseInteger<unsigned>(argv[2]) : std::nullopt;
  if (!seconds || !seed) {
    std::fprintf(stderr, "usage: %s SECONDS SEED FILE...\n", argv[0]);
    return 2;
  }
  const auto limit = std::chrono::seconds(*seconds);
  // The same seed gives the same sequence of inputs; how far a run gets in it depends on its
  // speed.
  std::mt19937 random(*seed);
  std::vector<std::string> seeds;
  for (int i = 3; i < argc; ++i) seeds.push_back(readFile(argv[i]));
  const auto start = std::chrono::steady_clock::now();
  long runs = 0;
  // The clock is read only between inputs, so the last one may run over the limit. With 0 seconds
  // or less no input is tried.
  while (std::chrono::steady_clock::now() - start < limit) {
    std::string input = seeds[random() % seeds.size()];
    mutate(input, random);
    fuzzOne(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    ++runs;
  }
  std::printf("%ld inputs, no faults\n", runs);
  return 0;
}
#endif
