#include "import/camt_reader.hpp"

#include "import/statement_account.hpp"
#include "import/xml_outline.hpp"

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

// The element's whole text: comments and CDATA sections may split it.
std::string text(const pugi::xml_node& n) {
  std::string out;
  for (pugi::xml_node c : n.children())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
  return out;
}

bool digitsAt(const std::string& s, size_t from, size_t count) {
  for (size_t i = from; i < from + count; ++i)
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
  return true;
}

// YYYY-MM-DD, perhaps followed by a time ("T10:00:00") or a zone.
CalendarDay isoDay(const std::string& s, const std::string& where) {
  CalendarDay d;
  const bool form =
      digitsAt(s, 0, 4) && s.size() >= 10 && s[4] == '-' && digitsAt(s, 5, 2) && s[7] == '-' &&
      digitsAt(s, 8, 2) &&
      (s.size() == 10 || s[10] == 'T' || s[10] == 'Z' || s[10] == '+' || s[10] == '-');
  if (form) d = {std::stoi(s.substr(0, 4)), std::stoi(s.substr(5, 2)), std::stoi(s.substr(8, 2))};
  if (!d.valid()) throw StatementError(where + ": kein Datum: " + quotedField(s));
  return d;
}

// A date element holds <Dt> or <DtTm>.
CalendarDay dateOf(const pugi::xml_node& n, const std::string& where) {
  pugi::xml_node value = child(n, "Dt");
  if (!value) value = child(n, "DtTm");
  if (!value) throw StatementError(where + ": kein Datum");
  return isoDay(text(value), where);
}

// Amount and sign of an element with <Amt Ccy=""> and <CdtDbtInd>.
int64_t signedAmount(const pugi::xml_node& n, const std::string& where, std::string& currency) {
  pugi::xml_node amt = child(n, "Amt");
  if (!amt) throw StatementError(where + ": kein Amt");
  auto amount = parseStatementAmount(text(amt), '.');
  if (!amount || *amount < 0)
    throw StatementError(where + ": der Betrag " + quotedField(text(amt)) + " ist kein Betrag");
  currency = amt.attribute("Ccy").value();
  const std::string indicator = text(child(n, "CdtDbtInd"));
  if (indicator != "CRDT" && indicator != "DBIT")
    throw StatementError(where + ": CdtDbtInd ist " + quotedField(indicator) +
                         ", nicht CRDT oder DBIT");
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

// Counts the lines of the text up to an offset, on from the one before: the
// entries come in the text's order, so the whole text is counted once.
class LineCounter {
 public:
  explicit LineCounter(const std::string& text) : text_(text) {}
  int lineAt(ptrdiff_t at) {
    const auto offset = std::min(static_cast<size_t>(std::max<ptrdiff_t>(at, 0)), text_.size());
    if (offset < counted_) {  // not in order after all: count from the start
      counted_ = 0;
      line_ = 1;
    }
    line_ += static_cast<int>(std::count(text_.begin() + static_cast<ptrdiff_t>(counted_),
                                         text_.begin() + static_cast<ptrdiff_t>(offset), '\n'));
    counted_ = offset;
    return line_;
  }

 private:
  const std::string& text_;
  size_t counted_ = 0;
  int line_ = 1;
};

void readEntry(const pugi::xml_node& entry, int number, int lineNumber, Statement& out) {
  StatementLine line;
  line.entry = number;
  line.line = lineNumber;
  const std::string where = whereOf(line);
  line.amount = signedAmount(entry, where, line.currency);
  pugi::xml_node booked = child(entry, "BookgDt");
  line.date = dateOf(booked ? booked : child(entry, "ValDt"), where + " BookgDt");
  // Status: <Sts>BOOK</Sts> up to .07, <Sts><Cd>BOOK</Cd></Sts> from .08.
  pugi::xml_node status = child(entry, "Sts");
  std::string code = child(status, "Cd") ? text(child(status, "Cd")) : text(status);
  line.pending = !code.empty() && code != "BOOK";
  readDetails(entry, line);
  out.lines.push_back(std::move(line));
}

// The account of a statement: its IBAN, else its other identification.
std::string accountOf(const pugi::xml_node& part) {
  const pugi::xml_node id = at(part, {"Acct", "Id"});
  const std::string iban = text(child(id, "IBAN"));
  return normalAccount(iban.empty() ? text(at(id, {"Othr", "Id"})) : iban);
}

// The opening balance (OPBD, PRCD) and the closing one (CLBD); of several
// closing balances, the latest.
void readBalance(const pugi::xml_node& balance, Statement& out) {
  const std::string code = text(at(balance, {"Tp", "CdOrPrtry", "Cd"}));
  const bool closing = code == "CLBD";
  if (!closing && code != "OPBD" && code != "PRCD") return;
  std::string currency;
  ClosingBalance b;
  b.amount = signedAmount(balance, "Bal " + code, currency);
  b.date = dateOf(child(balance, "Dt"), "Bal " + code);
  if (!closing && !out.opening) out.opening = b;
  if (closing && (!out.closing || out.closing->date <= b.date)) out.closing = b;
}

// The message and the name of its statements: camt.053 statements, camt.052
// reports and camt.054 notifications (these two without balances, as a rule).
std::pair<pugi::xml_node, const char*> messageOf(const pugi::xml_node& document) {
  static const std::pair<const char*, const char*> kMessages[] = {
      {"BkToCstmrStmt", "Stmt"}, {"BkToCstmrAcctRpt", "Rpt"}, {"BkToCstmrDbtCdtNtfctn", "Ntfctn"}};
  for (pugi::xml_node n : document.children())
    for (auto [message, block] : kMessages)
      if (std::strncmp(localName(n), message, std::strlen(message)) == 0) return {n, block};
  return {};
}

// What the XML parser found wrong, in the words of the import's messages.
std::string xmlFault(pugi::xml_parse_status status) {
  switch (status) {
    case pugi::status_no_document_element:
      return "kein XML-Element in der Datei";
    case pugi::status_end_element_mismatch:
      return "ein End-Tag passt nicht zu seinem Start-Tag";
    case pugi::status_bad_start_element:
    case pugi::status_bad_end_element:
    case pugi::status_unrecognized_tag:
      return "ein Tag ist kein gültiges XML";
    case pugi::status_bad_attribute:
      return "ein Attribut ist kein gültiges XML";
    case pugi::status_bad_comment:
      return "ein Kommentar ist kein gültiges XML";
    case pugi::status_bad_cdata:
    case pugi::status_bad_pcdata:
      return "ein Text ist kein gültiges XML";
    case pugi::status_bad_doctype:
    case pugi::status_bad_pi:
      return "eine Deklaration ist kein gültiges XML";
    case pugi::status_out_of_memory:
      return "zu groß für den Speicher";
    default:
      return "kein gültiges XML";
  }
}

}  // namespace

namespace {

// An entry element and where it starts in the text.
struct EntryAt {
  pugi::xml_node entry;
  ptrdiff_t offset = 0;
};

// The statements of a parsed document; `entryOf` gives the entry that a
// child <Ntry> of a statement stands for.
// `room`: for the entries of the whole text, which the first statement takes
// at once.
template <class EntryOf>
std::vector<Statement> readParts(const pugi::xml_node& root, LineCounter& lines, size_t room,
                                 EntryOf entryOf) {
  const auto [message, block] = messageOf(root);
  if (!message)
    throw StatementError(
        "kein BkToCstmrStmt, BkToCstmrAcctRpt oder BkToCstmrDbtCdtNtfctn: kein CAMT-Auszug");
  std::vector<Statement> parts;
  int number = 0;
  for (pugi::xml_node part : message.children()) {
    if (std::strcmp(localName(part), block) != 0) continue;
    Statement& s = parts.emplace_back();
    s.lines.reserve(parts.size() == 1 ? room : 0);
    s.account = accountOf(part);
    s.currency = text(at(part, {"Acct", "Ccy"}));
    for (pugi::xml_node n : part.children()) {
      if (std::strcmp(localName(n), "Bal") == 0) readBalance(n, s);
      if (std::strcmp(localName(n), "Ntry") != 0) continue;
      const EntryAt e = entryOf(n);
      readEntry(e.entry, ++number, lines.lineAt(e.offset), s);
    }
  }
  return parts;
}

// The whole text as one document: what an outline cannot read.
Statement readWhole(const std::string& utf8, const std::string& account) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed =
      doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    size_t offset = static_cast<size_t>(parsed.offset);
    int lineNo = 1;
    for (size_t i = 0; i < offset && i < utf8.size(); ++i) lineNo += utf8[i] == '\n';
    throw StatementError("Zeile " + std::to_string(lineNo) + ": " + xmlFault(parsed.status));
  }
  LineCounter lines(utf8);
  std::vector<Statement> parts = readParts(doc.document_element(), lines, 0, [](pugi::xml_node n) {
    return EntryAt{n, n.offset_debug()};
  });
  return joinedStatements(std::move(parts), account);
}

// A part of an outlined text that is no XML: the whole text's parse says
// where.
struct NotOutlined {};

// The cut-out entries of an outline, each parsed when the reading reaches
// it, so that one entry's elements are held at a time.
class OutlinedEntries {
 public:
  OutlinedEntries(const std::string& text, const XmlOutline& outline)
      : text_(text), outline_(outline), parsed_(outline.cut.size(), false) {}

  EntryAt entryOf(const pugi::xml_node& placeholder) {
    const size_t k = placeholder.attribute("i").as_ullong(outline_.cut.size());
    if (k >= outline_.cut.size()) throw NotOutlined{};
    parse(k);
    return {entry_.document_element(), static_cast<ptrdiff_t>(outline_.cut[k].offset)};
  }

  // The entries the reading did not reach parsed too, as the whole text's
  // parse would have.
  void parseTheRest() {
    for (size_t k = 0; k < parsed_.size(); ++k)
      if (!parsed_[k]) parse(k);
  }

 private:
  void parse(size_t k) {
    const XmlOutline::Span& span = outline_.cut[k];
    if (!entry_.load_buffer(text_.data() + span.offset, span.length, pugi::parse_default,
                            pugi::encoding_utf8))
      throw NotOutlined{};
    parsed_[k] = true;
  }

  const std::string& text_;
  const XmlOutline& outline_;
  std::vector<bool> parsed_;
  pugi::xml_document entry_;
};

Statement readOutlined(const std::string& utf8, const XmlOutline& outline,
                       const std::string& account) {
  pugi::xml_document skeleton;
  if (!skeleton.load_buffer(outline.skeleton.data(), outline.skeleton.size(), pugi::parse_default,
                            pugi::encoding_utf8))
    throw NotOutlined{};
  OutlinedEntries entries(utf8, outline);
  LineCounter lines(utf8);
  std::vector<Statement> parts;
  try {
    parts =
        readParts(skeleton.document_element(), lines, roomForLines(outline.cut.size(), utf8.size()),
                  [&](pugi::xml_node n) { return entries.entryOf(n); });
  } catch (const StatementError&) {
    entries.parseTheRest();  // an entry further on that is no XML comes first
    throw;
  }
  entries.parseTheRest();
  return joinedStatements(std::move(parts), account);
}

}  // namespace

Statement readCamt(const std::string& utf8, const std::string& account) {
  const size_t first = utf8.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || utf8[first] != '<')
    throw StatementError("kein CAMT-Auszug: die Datei ist kein XML (sie beginnt mit " +
                         quotedField(utf8.substr(first == std::string::npos ? 0 : first, 20)) +
                         ")");
  // A statement of many entries would take several times its size as one
  // document: its outline is read, and the entries one by one.
  if (const std::optional<XmlOutline> outline = xmlOutline(utf8, "Ntry")) {
    try {
      return readOutlined(utf8, *outline, account);
    } catch (const NotOutlined&) {
    }
  }
  return readWhole(utf8, account);
}

}  // namespace ksd
