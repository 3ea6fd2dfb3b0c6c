#include "import/csv_records.hpp"

#include <csv.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "model/text_blanks.hpp"

namespace ksd {
namespace {

// Hands on the parser's records, counting the lines on the way: every line
// end outside quotes is reported (CSV_REPALL_NL), the ones inside quotes
// stay in the field.
struct Collector {
  const std::function<bool(CsvRecord&)>& take;
  CsvRecord current;
  bool started = false;
  bool stopped = false;
  int line = 1;

  static void field(void* data, size_t size, void* self) {
    auto& c = *static_cast<Collector*>(self);
    const char* text = data ? static_cast<const char*>(data) : "";
    if (!c.started) {
      c.current.line = c.line;
      c.started = true;
    }
    c.current.fields.emplace_back(trimBlanks(std::string_view(text, size), " \t\r\n"));
    c.line += static_cast<int>(std::count(text, text + size, '\n'));
  }

  static void recordEnd(int end, void* self) {
    auto& c = *static_cast<Collector*>(self);
    if (c.started && !c.stopped) c.stopped = !c.take(c.current);
    c.current = {};
    c.started = false;
    if (end == '\n') ++c.line;
  }
};

// Small enough that a stop is noticed soon, large enough that the parser's
// calls cost nothing.
constexpr size_t kChunk = 64 * 1024;

}  // namespace

void forEachCsvRecord(std::string_view text, char separator,
                      const std::function<bool(CsvRecord&)>& take) {
  csv_parser parser;
  if (csv_init(&parser, CSV_REPALL_NL) != 0) throw std::bad_alloc();
  std::unique_ptr<csv_parser, void (*)(csv_parser*)> freed(&parser, csv_free);
  csv_set_delim(&parser, static_cast<unsigned char>(separator));
  Collector c{take, {}, false, false, 1};
  for (size_t at = 0; at < text.size() && !c.stopped; at += kChunk) {
    const size_t n = std::min(kChunk, text.size() - at);
    if (csv_parse(&parser, text.data() + at, n, Collector::field, Collector::recordEnd, &c) != n)
      throw std::bad_alloc();  // the parser only stops when memory runs out
  }
  if (!c.stopped) csv_fini(&parser, Collector::field, Collector::recordEnd, &c);
}

}  // namespace ksd
