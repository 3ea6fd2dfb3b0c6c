#include "import/csv_records.hpp"

#include <csv.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "model/text_blanks.hpp"

namespace ksd {
namespace {

// Collects the parser's fields and record ends, counting the lines on the
// way: every line end outside quotes is reported (CSV_REPALL_NL), the ones
// inside quotes stay in the field.
struct Collector {
  std::vector<CsvRecord> records;
  CsvRecord current;
  bool started = false;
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
    if (c.started) c.records.push_back(std::move(c.current));
    c.current = {};
    c.started = false;
    if (end == '\n') ++c.line;
  }
};

}  // namespace

std::vector<CsvRecord> csvRecords(const std::string& text, char separator) {
  csv_parser parser;
  if (csv_init(&parser, CSV_REPALL_NL) != 0) throw std::bad_alloc();
  std::unique_ptr<csv_parser, void (*)(csv_parser*)> freed(&parser, csv_free);
  csv_set_delim(&parser, static_cast<unsigned char>(separator));
  Collector c;
  if (csv_parse(&parser, text.data(), text.size(), Collector::field, Collector::recordEnd, &c) !=
      text.size())
    throw std::bad_alloc();  // the parser only stops when memory runs out
  csv_fini(&parser, Collector::field, Collector::recordEnd, &c);
  return c.records;
}

}  // namespace ksd
