#include "import/statement_file.hpp"

#include "import/camt_reader.hpp"
#include "import/csv_reader.hpp"
#include "import/mt940_reader.hpp"
#include "import/statement_encoding.hpp"
#include "model/text_blanks.hpp"

namespace ksd {
namespace {

StatementFormat recognise(const std::string& text) {
  if (withoutLeadingBlanks(text, " \t\r\n").starts_with('<')) return StatementFormat::Camt;
  const std::string head = text.substr(0, 400);
  if (head.find(":20:") != std::string::npos && head.find(":25:") != std::string::npos)
    return StatementFormat::Mt940;
  return StatementFormat::Csv;
}

}  // namespace

Statement readStatement(const std::string& bytes, StatementFormat format,
                        const std::vector<BankProfile>& profiles, std::string& note,
                        const StatementOptions& options) {
  (void)options;
  const std::string text = statementToUtf8(bytes);
  if (format == StatementFormat::Auto) format = recognise(text);
  switch (format) {
    case StatementFormat::Camt:
      note = "CAMT";
      return readCamt(text);
    case StatementFormat::Mt940:
      note = "MT940";
      return readMt940(text);
    default: {
      std::string profile;
      Statement s = readBankCsv(text, profiles, profile);
      note = "CSV, profile " + profile;
      return s;
    }
  }
}

}  // namespace ksd
