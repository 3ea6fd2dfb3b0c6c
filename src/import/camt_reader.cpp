/*
 * Parses the XML with pugixml and turns the entries of a bank message into the lines of one
 * Statement. readCamt finds the message element, then walks its blocks in document order and hands
 * each Bal to readBalance and each Ntry to readEntry, which both write into that Statement. The
 * small lookups at the top give an empty node or string for what is missing; the functions that
 * need a value turn that into a StatementError. The sign set by signedAmount must stand before
 * readDetails runs, which picks the party by it.
 */
#include "import/camt_reader.hpp"

#include "model/integer_text.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace ksd {
namespace {

// Element names without their namespace prefix: banks write both
// <Ntry> and <ns2:Ntry>.
const char* localName(const pugi::xml_node& n) {
  // An empty node has the name "", so this never works on a null pointer.
  const char* name = n.name();
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

// Looks at direct children only and takes the first in document order. An empty node has no
// children, so lookups can be chained without a test in between.
pugi::xml_node child(const pugi::xml_node& n, const char* name) {
  for (pugi::xml_node c : n.children())
    if (std::strcmp(localName(c), name) == 0) return c;
  return {};
}

// The node at a path of child names ("BookgDt/Dt"), or an empty node.
pugi::xml_node at(pugi::xml_node n, std::initializer_list<const char*> path) {
  for (const char* name : path) {
    if (!n) break;
    n = child(n, name);
  }
  return n;
}

// Takes the first text below the node itself, not that of nested elements. White space around it
// stays, so comparisons with a code are exact.
std::string text(const pugi::xml_node& n) {
  return n ? std::string(n.child_value()) : std::string();
}

// Reads the first ten characters only, so "2024-03-05T10:15:00" gives 5 March 2024. Text that does
// not parse leaves d at its default, and valid() then judges that and impossible days alike.
CalendarDay isoDay(const std::string& s, const std::string& where) {
  CalendarDay d;
  if (s.size() >= 10 && s[4] == '-' && s[7] == '-') {
    // A part may have white space and a sign before it and text after it.
    constexpr IntegerSyntax kPart{.leadingSpace = true, .plusSign = true, .trailingText = true};
    const auto year = parseInteger(s.substr(0, 4), kPart),
               month = parseInteger(s.substr(5, 2), kPart),
               day = parseInteger(s.substr(8, 2), kPart);
    if (year && month && day) d = {*year, *month, *day};
  }
  if (!d.valid()) throw StatementError(where + ": no date: '" + s + "'");
  return d;
}

// A date element holds <Dt> or <DtTm>.
CalendarDay dateOf(const pugi::xml_node& n, const std::string& where) {
  pugi::xml_node value = child(n, "Dt");
  if (!value) value = child(n, "DtTm");
  if (!value) throw StatementError(where + ": no date");
  return isoDay(text(value), where);
}

// Amount and sign of an element with <Amt Ccy=""> and <CdtDbtInd>.
int64_t signedAmount(const pugi::xml_node& n, const std::string& where, std::string& currency) {
  pugi::xml_node amt = child(n, "Amt");
  if (!amt) throw StatementError(where + ": no Amt");
  // Amt carries no sign of its own: the direction comes from CdtDbtInd, so a negative number is
  // refused before the sign is applied.
  auto amount = parseStatementAmount(text(amt), '.');
  if (!amount || *amount < 0)
    throw StatementError(where + ": the amount '" + text(amt) + "' is no amount");
  // Without the attribute this is empty, which planImport takes as the account's own currency.
  currency = amt.attribute("Ccy").value();
  const std::string indicator = text(child(n, "CdtDbtInd"));
  if (indicator != "CRDT" && indicator != "DBIT")
    throw StatementError(where + ": CdtDbtInd is '" + indicator + "', not CRDT or DBIT");
  return indicator == "DBIT" ? -*amount : *amount;
}

// The name of a party: <Nm> directly below it, or inside <Pty> (from .08).
std::string partyName(const pugi::xml_node& party) {
  std::string name = text(child(party, "Nm"));
  return name.empty() ? text(at(party, {"Pty", "Nm"})) : name;
}

// Needs line.amount to be set. Of several NtryDtls or TxDtls the first one gives the party and the
// purpose.
void readDetails(const pugi::xml_node& entry, StatementLine& line) {
  pugi::xml_node details = at(entry, {"NtryDtls", "TxDtls"});
  // Money coming in was sent by the debtor, money going out goes to the creditor. An amount of
  // zero counts as a debit.
  const bool credit = line.amount > 0;
  pugi::xml_node parties = child(details, "RltdPties");
  line.counterparty = partyName(child(parties, credit ? "Dbtr" : "Cdtr"));
  // When the expected side is missing or has no name, the name on the other side is better than an
  // empty counterparty.
  if (line.counterparty.empty())
    line.counterparty = partyName(child(parties, credit ? "Cdtr" : "Dbtr"));
  // Several Ustrd are joined by one blank: "Invoice 12" and "March" become "Invoice 12 March".
  // Without RmtInf the loop has nothing to run over.
  for (pugi::xml_node u : child(details, "RmtInf").children()) {
    if (std::strcmp(localName(u), "Ustrd") != 0) continue;
    if (!line.purpose.empty()) line.purpose += " ";
    line.purpose += text(u);
  }
  // This text belongs to the entry itself, not to its details, so it is there even for an entry
  // without TxDtls.
  if (line.purpose.empty()) line.purpose = text(child(entry, "AddtlNtryInf"));
}

// The line of the text where a node starts.
int lineOf(const pugi::xml_node& n, const std::string& text) {
  const auto offset = static_cast<size_t>(std::max<ptrdiff_t>(n.offset_debug(), 0));
  return 1 + static_cast<int>(std::count(
                 text.begin(), text.begin() + static_cast<ptrdiff_t>(std::min(offset, text.size())),
                 '\n'));
}

void readEntry(const pugi::xml_node& entry, int number, int lineNumber, Statement& out) {
  StatementLine line;
  // Set first, because the errors of the steps below name the entry by it.
  line.where = "Ntry " + std::to_string(number) + " (line " + std::to_string(lineNumber) + ")";
  line.amount = signedAmount(entry, line.where, line.currency);
  pugi::xml_node booked = child(entry, "BookgDt");
  // The value date stands in only when there is no BookgDt element at all; a BookgDt without a
  // readable date is an error.
  line.date = dateOf(booked ? booked : child(entry, "ValDt"), line.where + " BookgDt");
  // Status: <Sts>BOOK</Sts> up to .07, <Sts><Cd>BOOK</Cd></Sts> from .08.
  pugi::xml_node status = child(entry, "Sts");
  std::string code = child(status, "Cd") ? text(child(status, "Cd")) : text(status);
  // An entry without a status counts as booked; a code other than BOOK makes it pending, and
  // planImport skips it.
  line.pending = !code.empty() && code != "BOOK";
  readDetails(entry, line);
  out.lines.push_back(std::move(line));
}

// Other balance types, such as opening ones, are passed over unread. A CLBD balance must have an
// amount, an indicator and a date, or the whole file is refused.
void readBalance(const pugi::xml_node& balance, Statement& out) {
  if (text(at(balance, {"Tp", "CdOrPrtry", "Cd"})) != "CLBD") return;
  std::string currency;
  ClosingBalance closing;
  closing.amount = signedAmount(balance, "Bal CLBD", currency);
  closing.date = dateOf(child(balance, "Dt"), "Bal CLBD");
  // With several blocks in a file the latest closing balance stays: of 30 April and 31 May it is
  // 31 May, in whichever order they come. On equal dates the first one stays.
  if (!out.closing || out.closing->date < closing.date) out.closing = closing;
}

}  // namespace

Statement readCamt(const std::string& utf8) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed =
      doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    size_t offset = static_cast<size_t>(parsed.offset);
    int lineNo = 1;
    for (size_t i = 0; i < offset && i < utf8.size(); ++i) lineNo += utf8[i] == '\n';
    throw StatementError("line " + std::to_string(lineNo) + ": " + parsed.description());
  }
  pugi::xml_node document = doc.document_element();
  // The root element's own name is not checked, only that it holds one of the two messages.
  pugi::xml_node message = child(document, "BkToCstmrStmt");
  const char* block = "Stmt";
  if (!message) {
    message = child(document, "BkToCstmrAcctRpt");
    block = "Rpt";
  }
  if (!message) throw StatementError("no BkToCstmrStmt or BkToCstmrAcctRpt: not a CAMT statement");
  Statement out;
  // Runs on across the blocks, so "Ntry 5" is the fifth entry of the file, not of its block.
  int number = 0;
  for (pugi::xml_node part : message.children()) {
    if (std::strcmp(localName(part), block) != 0) continue;
    // The first block that names an account currency decides it for the whole Statement.
    if (out.currency.empty()) out.currency = text(at(part, {"Acct", "Ccy"}));
    for (pugi::xml_node n : part.children()) {
      if (std::strcmp(localName(n), "Bal") == 0) readBalance(n, out);
      if (std::strcmp(localName(n), "Ntry") == 0) readEntry(n, ++number, lineOf(n, utf8), out);
    }
  }
  return out;
}

}  // namespace ksd
