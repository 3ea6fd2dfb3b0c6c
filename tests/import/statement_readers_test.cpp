// Every statement layout the import knows, each in a small made-up file of
// its published structure: read right, or refused with the expected message.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "import/bank_profile.hpp"
#include "import/csv_values.hpp"
#include "import/statement_file.hpp"

namespace ksd {
namespace {

std::string amountText(int64_t units) {
  char text[32];
  // Two decimals are enough for the amounts used here; smaller units would be rounded away and not
  // show in a summary.
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(units) / kStatementScale);
  return text;
}

std::string dayText(const CalendarDay& d) {
  char text[16];
  // Ten characters and the terminator for a real day; snprintf cuts off anything longer instead of
  // writing past the buffer.
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
  return text;
}

// A statement in a few words: its lines ("02.03.2026 -650.00 Name|Purpose",
// "(pending)" after one not yet booked), then its balances.
std::string summary(const Statement& s) {
  std::string out;
  for (const StatementLine& l : s.lines)
    out += dayText(l.date) + " " + amountText(l.amount) + " " + l.counterparty + "|" + l.purpose +
           (l.pending ? " (pending)" : "") + "\n";
  if (s.opening) out += "opening " + amountText(s.opening->amount) + "\n";
  // When a file holds several statements of one account, the balances before the last are kept
  // here, oldest first in the expected texts, and the last one is in closing.
  for (const ClosingBalance& b : s.earlierClosings)
    out += "closing " + amountText(b.amount) + " " + dayText(b.date) + "\n";
  if (s.closing) out += "closing " + amountText(s.closing->amount) + " " + dayText(s.closing->date);
  // Without a closing balance the text would end in a line feed. Dropping it makes the form the
  // same with and without balances; ends_with is also fine on an empty text.
  if (out.ends_with('\n')) out.pop_back();
  return out;
}

// The outcome of one reading. After a refusal error is set, while summary is empty and statement
// is still a default one, so a test has to look at error before it uses the lines.
struct Reading {
  std::string summary, error, note;
  Statement statement;
};

Reading read(const std::string& bytes, StatementFormat format = StatementFormat::Auto,
             const StatementOptions& options = {},
             const std::vector<BankProfile>& profiles = shippedBankProfiles()) {
  // Only StatementError becomes a result. An exception of another type leaves the function and
  // fails the running test, so it cannot pass for an expected refusal.
  Reading r;
  try {
    r.statement = readStatement(bytes, format, profiles, r.note, options);
    r.summary = summary(r.statement);
  } catch (const StatementError& e) {
    r.error = e.what();
  }
  return r;
}

struct Case {
  const char* name;
  std::string file;
  std::string expected;  // the summary, or the start of the refusal's message
  // Defaulted, so that just the cases about skipping or about choosing an account have to give
  // options.
  StatementOptions options = {};
};

void expectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Reading r = read(c.file, StatementFormat::Auto, c.options);
    // The branch follows what happened, not what the case expected: a file read against
    // expectation has its summary compared with a message and fails, and a refused one the other
    // way round. A line feed is evened out at the end of both texts, since summary drops it and
    // some expectations keep it. Messages are compared only as far as the expectation goes.
    if (r.error.empty())
      EXPECT_EQ(r.summary + "\n", c.expected.ends_with('\n') ? c.expected : c.expected + "\n")
          << r.note;
    else
      EXPECT_EQ(r.error.substr(0, c.expected.size()), c.expected) << r.error;
  }
}

// Eighteen columns, with the amount in Betrag and once more in Soll or Haben. The strict-amount
// case leaves Betrag empty and fills Soll alone, so its refused value is taken from that column.
constexpr const char* kDeutscheBankHeader =
    "Buchungstag;Wert;Umsatzart;Begünstigter / Auftraggeber;Verwendungszweck;IBAN;BIC;"
    "Kundenreferenz;Mandatsreferenz;Gläubiger ID;Fremde Gebühren;Betrag;Abweichender "
    "Empfänger;Anzahl der Aufträge;Anzahl der Schecks;Soll;Haben;Währung\n";

constexpr const char* kSparkasseHeader =
    "\"Auftragskonto\";\"Buchungstag\";\"Valutadatum\";\"Buchungstext\";\"Verwendungszweck\";"
    "\"Beguenstigter/Zahlungspflichtiger\";\"Betrag\";\"Waehrung\";\"Info\"\n";

// No case names its layout; the reader has to find it from the file with the shipped profiles.
// Balances come from different places: rows before the header, footer rows, or a column with the
// balance after each line. In the last form the order of the list matters. Volksbank lists
// upwards, so the last row gives the closing 3470.00, while Postbank lists from the latest day and
// its first row gives 1048.80, which is 1100.00 - 51.20.
TEST(CsvStatements, EveryBankLayoutIsReadOrRefusedNamingTheLine) {
  // The first case adds up: 2123.80 - 12.90 + 2500.00 = 4610.90. Its footer has 6 fields under an
  // 18-column header and is still accepted, because it is a balance and not a booking. The pending
  // comdirect line has "offen" for a date and is expected with 06.10.2023, the day of the booked
  // line in the same file. In the older Volksbank layout S and H give the sign, so "31,49" with S
  // is -31.49, and a line break inside quotes becomes a blank.
  expectAll({
      {"Deutsche Bank and Postbank today: dates without leading zeros, the balance in a footer",
       std::string("Umsätze\nLetzter Kontostand;;;;2.123,80;EUR\n") + kDeutscheBankHeader +
           "1.3.2025;1.3.2025;Lastschrift;Stadtwerke;Strom;;;;;;;-12,9;;;;-12,9;;EUR\n"
           "15.3.2025;15.3.2025;Gutschrift;Muster GmbH;Gehalt;;;;;;;2.500;;;;;2.500;EUR\n"
           "Kontostand;1.4.2025;;;4.610,90;EUR\n",
       "01.03.2025 -12.90 Stadtwerke|Strom\n15.03.2025 2500.00 Muster GmbH|Gehalt\n"
       "opening 2123.80\nclosing 4610.90 01.04.2025"},
      {"Deutsche Bank, the older six columns",
       "Buchungstag;Wert;Verwendungszweck;Soll;Haben;Währung\n"
       "02.01.2013;02.01.2013;Miete Januar;-650,00;;EUR\n"
       "03.01.2013;03.01.2013;Erstattung;;12,00;EUR\n"
       "03.01.2013;03.01.2013;Zins;0,00;1,50;EUR\n"
       "Kontostand;03.01.2013;;;1.363,50;EUR\n",
       "02.01.2013 -650.00 |Miete Januar\n03.01.2013 12.00 |Erstattung\n03.01.2013 1.50 |Zins\n"
       "closing 1363.50 03.01.2013"},
      {"a debit column's amount without its sign is still a debit",
       "Buchungstag;Wert;Verwendungszweck;Soll;Haben;Währung\n"
       "02.01.2013;02.01.2013;Miete Januar;650,00;;EUR\n"
       "03.01.2013;03.01.2013;Erstattung;;12,00;EUR\n",
       "02.01.2013 -650.00 |Miete Januar\n03.01.2013 12.00 |Erstattung\n"},
      {"comdirect: a line not yet booked says \"offen\" for its day",
       "\"Umsätze Girokonto\";\"Zeitraum: 30 Tage\";\n\n"
       "\"Buchungstag\";\"Wertstellung (Valuta)\";\"Vorgang\";\"Buchungstext\";\"Umsatz in EUR\";\n"
       "\"offen\";\"--\";\"Kartenverfügung\";\"Tankstelle\";\"-23,86\";\n"
       "\"06.10.2023\";\"06.10.2023\";\"Lastschrift\";\"Versicherung\";\"-1.234,56\";\n"
       "\n\"Alter Kontostand\";\"2.000,00 EUR\";\n\"Neuer Kontostand\";\"765,44 EUR\";\n",
       "06.10.2023 -23.86 |Tankstelle (pending)\n06.10.2023 -1234.56 |Versicherung\n"
       "opening 2000.00\nclosing 765.44 06.10.2023"},
      {"Volksbank today: the account and the balance after each line",
       "Bezeichnung Auftragskonto;IBAN Auftragskonto;Buchungstag;Valutadatum;Name "
       "Zahlungsbeteiligter;Verwendungszweck;Betrag;Waehrung;Saldo nach Buchung\n"
       "Giro;DE02 1203 0000 0000 2020 51;02.03.2026;02.03.2026;Muster GmbH;Gehalt;2.500,00;EUR;"
       "3.500,00\n"
       "Giro;DE02 1203 0000 0000 2020 51;03.03.2026;03.03.2026;Stadtwerke;Strom;-30,00;EUR;"
       "3.470,00\n",
       "02.03.2026 2500.00 Muster GmbH|Gehalt\n03.03.2026 -30.00 Stadtwerke|Strom\n"
       "closing 3470.00 03.03.2026"},
      {"Sparkasse: \"Umsatz vorgemerkt\"",
       std::string(kSparkasseHeader) +
           "\"DE02120300000000202051\";\"05.12.25\";\"08.12.25\";\"LASTSCHRIFT\";\"Bestellung\";"
           "\"Shop GmbH\";\"-99,80\";\"EUR\";\"Umsatz vorgemerkt\"\n"
           "\"DE02120300000000202051\";\"05.12.25\";\"05.12.25\";\"ENTGELT\";\"Konto\";"
           "\"Sparkasse\";\"-5,95\";\"EUR\";\"Umsatz gebucht\"\n",
       "05.12.2025 -99.80 Shop GmbH|Bestellung (pending)\n05.12.2025 -5.95 Sparkasse|Konto\n"},
      {"DKB since 2023: amounts with a currency sign, \"Vorgemerkt\", the balance before the list",
       "\"Girokonto\";\"DE33330333331112223334\"\n\"\"\n"
       "\"Kontostand vom 25.08.2023:\";\"1.234,56 €\"\n\"\"\n"
       "\"Buchungsdatum\";\"Wertstellung\";\"Status\";\"Zahlungspflichtige*r\";"
       "\"Zahlungsempfänger*in\";\"Verwendungszweck\";\"Umsatztyp\";\"IBAN\";\"Betrag (€)\"\n"
       "\"25.08.23\";\"25.08.23\";\"Vorgemerkt\";\"Ich\";\"Laden\";\"Karte\";\"Ausgang\";\"\";"
       "\"-10,22\xC2\xA0€\"\n"
       "\"24.08.23\";\"24.08.23\";\"Gebucht\";\"Firma\";\"Ich\";\"Lohn\";\"Eingang\";\"\";"
       "\"100.000,00 €\"\n",
       "25.08.2023 -10.22 Laden|Karte (pending)\n24.08.2023 100000.00 Firma|Lohn\n"
       "closing 1234.56 25.08.2023"},
      {"DKB up to 2022",
       "\"Kontonummer:\";\"DE12500105170648489890 / Girokonto\";\n\n"
       "\"Buchungstag\";\"Wertstellung\";\"Buchungstext\";\"Auftraggeber / Begünstigter\";"
       "\"Verwendungszweck\";\"Kontonummer\";\"BLZ\";\"Betrag (EUR)\";\n"
       "\"30.12.2022\";\"30.12.2022\";\"Lastschrift\";\"Verlag\";\"Abo\";\"\";\"\";\"-9,99\";\n",
       "30.12.2022 -9.99 Verlag|Abo\n"},
      {"Volksbank, the older layout: S and H, quoted texts over several lines, saldo rows",
       "\"Umsatzanzeige\"\n\n\"Konto:\";\"12345678\"\n\n"
       "\"Buchungstag\";\"Valuta\";\"Auftraggeber/Zahlungsempfänger\";"
       "\"Empfänger/Zahlungspflichtiger\";\"Konto-Nr.\";\"IBAN\";\"BLZ\";\"BIC\";"
       "\"Vorgang/Verwendungszweck\";\"Kundenreferenz\";\"Währung\";\"Umsatz\";\" \"\n"
       "\"18.04.2019\";\"18.04.2019\";\"Ich\";\"Drogerie\";;;;;\"Lastschrift\nREF; 1\";;"
       "\"EUR\";\"31,49\";\"S\"\n"
       "\"16.04.2019\";\"16.04.2019\";\"Amt\";\"Bundesagentur\";;;;;\"Gutschrift\";;\"EUR\";"
       "\"388,00\";\"H\"\n"
       "\"12.04.2019\";;;;;;;;;\"Anfangssaldo\";\"EUR\";\"8,93\";\"H\"\n"
       "\"18.04.2019\";;;;;;;;;\"Endsaldo\";\"EUR\";\"365,44\";\"H\"\n",
       "18.04.2019 -31.49 Drogerie|Lastschrift REF; 1\n16.04.2019 388.00 Bundesagentur|Gutschrift\n"
       "opening 8.93\nclosing 365.44 18.04.2019"},
      {"Postbank up to 2019: the balance after each line, listed from the latest day",
       "\"Umsätze\";\"Girokonto\"\n\n\"Buchungstag\";\"Wertstellung\";\"Umsatzart\";"
       "\"Buchungsdetails\";\"Auftraggeber\";\"Empfänger\";\"Betrag (€)\";\"Saldo (€)\"\n"
       "\"03.02.2018\";\"03.02.2018\";\"Lastschrift\";\"Miete\";\"Ich\";\"Vermieter\";"
       "\"-51,20 €\";\"1.048,80 €\"\n"
       "\"01.02.2018\";\"01.02.2018\";\"Gutschrift\";\"Rente\";\"Rentenkasse\";\"Ich\";"
       "\"1.000,00 €\";\"1.100,00 €\"\n",
       "03.02.2018 -51.20 Vermieter|Miete\n01.02.2018 1000.00 Rentenkasse|Rente\n"
       "closing 1048.80 03.02.2018"},
      {"1822direkt",
       "Buchungstag;Wertstellung;Betrag;Buchungsschlüssel;Buchungsart;Empfänger/Auftraggeber "
       "Name;Verwendungszweck\n"
       "02.03.2026;02.03.2026;-42,30;005;Lastschrift;Bäckerei;Brot\n",
       "02.03.2026 -42.30 Bäckerei|Brot\n"},
      {"strict amounts: a point is no decimal mark in a German export",
       std::string(kDeutscheBankHeader) + "1.3.2025;1.3.2025;;A;B;;;;;;;;;;;-12.50;;EUR\n",
       "Zeile 2: der Betrag '-12.50' ist kein Betrag mit Dezimalkomma"},
      {"strict amounts: groups of three digits only",
       std::string(kSparkasseHeader) + "\"DE02\";\"05.12.25\";\"\";\"\";\"\";\"X\";\"1.2345\";"
                                       "\"EUR\";\"Umsatz gebucht\"\n",
       "Zeile 2: der Betrag '1.2345' ist kein Betrag"},
      {"a bank's own unquoted ';' in a text",
       std::string(kSparkasseHeader) + "\"DE02\";\"05.12.25\";\"\";\"\";Miete; Mai;\"X\";"
                                       "\"-1,00\";\"EUR\";\"Umsatz gebucht\"\n",
       "Zeile 2: 10 Felder, die Kopfzeile hat 9"},
      {"a row with a field missing",
       std::string(kSparkasseHeader) + "\"DE02\";\"05.12.25\";\"\";\"\";\"X\";\"-1,00\";"
                                       "\"EUR\";\"Umsatz gebucht\"\n",
       "Zeile 2: 8 Felder, die Kopfzeile hat 9"},
      {"a date that is no day",
       std::string(kSparkasseHeader) + "\"DE02\";\"32.12.25\";\"\";\"\";\"\";\"X\";\"-1,00\";"
                                       "\"EUR\";\"Umsatz gebucht\"\n",
       "Zeile 2: das Datum '32.12.25' ist kein Tag TT.MM.JJJJ"},
      {"lines of two accounts",
       std::string(kSparkasseHeader) +
           "\"DE02 1203\";\"05.12.25\";\"\";\"\";\"A\";\"X\";\"-1,00\";\"EUR\";\"\"\n"
           "\"DE99 9999\";\"05.12.25\";\"\";\"\";\"B\";\"Y\";\"-2,00\";\"EUR\";\"\"\n",
       "die Datei enthält Auszüge von 2 Konten ('DE021203', 'DE999999'); "
       "--statement-account wählt eines"},
      {"lines of two accounts, one named",
       std::string(kSparkasseHeader) +
           "\"DE02 1203\";\"05.12.25\";\"\";\"\";\"A\";\"X\";\"-1,00\";\"EUR\";\"\"\n"
           "\"DE99 9999\";\"05.12.25\";\"\";\"\";\"B\";\"Y\";\"-2,00\";\"EUR\";\"\"\n",
       "05.12.2025 -2.00 Y|B\n", StatementOptions{.skipBadLines = false, .account = "DE99 9999"}},
  });
}

TEST(CsvStatements, SkippingBadLinesReadsTheRestAndListsEachOne) {
  const std::string file =
      std::string(kSparkasseHeader) +
      "\"DE02\";\"05.12.25\";\"\";\"\";\"A\";\"X\";\"-1,00\";\"EUR\";\"\"\n"
      "\"DE02\";\"06.12.25\";\"\";\"\";Miete; Mai;\"X\";\"-1,00\";\"EUR\";\"B\"\n"
      "\"DE02\";\"07.12.25\";\"\";\"\";\"B\";\"Y\";\"0.99\";\"EUR\";\"\"\n"
      "\"DE02\";\"08.12.25\";\"\";\"\";\"C\";\"Z\";\"-3,00\";\"EUR\";\"\"\n";
  EXPECT_EQ(read(file).error, "Zeile 3: 10 Felder, die Kopfzeile hat 9");
  const Reading r = read(file, StatementFormat::Auto, {.skipBadLines = true, .account = {}});
  EXPECT_EQ(r.summary, "05.12.2025 -1.00 X|A\n08.12.2025 -3.00 Z|C");
  // The skipped lines are listed in the file's order, with the same wording a refusal would have
  // used.
  EXPECT_EQ(
      r.statement.skippedLines,
      (std::vector<std::string>{"Zeile 3: 10 Felder, die Kopfzeile hat 9",
                                "Zeile 4: der Betrag '0.99' ist kein Betrag mit Dezimalkomma"}));
}

TEST(CsvStatements, AProfileFileSaysTheNumberFormMarksAndPendingValues) {
  // Comma-separated with a point as decimal mark, so "1,250.00" has to be quoted. The amounts
  // carry no sign; column Art says which are debits.
  const std::string file =
      "Datum,Text,Betrag,Art,Stand\n"
      "02.03.2026,Miete,\"1,250.00\",D,gebucht\n"
      "03.03.2026,Erstattung,12.50,C,gebucht\n"
      "04.03.2026,Karte,9.99,D,offen\n";
  const BankProfile plain =
      parseBankProfile("own", "date = Datum\namount = Betrag\npurpose = Text\n");
  EXPECT_EQ(read(file, StatementFormat::Csv, {}, {plain}).error,
            "Zeile 2: der Betrag '1,250.00' ist kein Betrag mit Dezimalkomma");
  // With the marks given, D turns 1,250.00 into -1250.00 and C leaves 12.50 positive. "offen" in
  // Stand makes the last line pending, without changing its amount or date.
  const BankProfile full = parseBankProfile("own",
                                            "date = Datum\namount = Betrag\npurpose = Text\n"
                                            "decimal mark = .\nmark = Art\ndebit marks = D\n"
                                            "credit marks = C\npending = Stand\n"
                                            "pending values = offen\n");
  EXPECT_EQ(read(file, StatementFormat::Csv, {}, {full}).summary,
            "02.03.2026 -1250.00 |Miete\n03.03.2026 12.50 |Erstattung\n"
            "04.03.2026 -9.99 |Karte (pending)");
  // A broken profile is refused while it is parsed, before a statement is read, and with
  // std::invalid_argument instead of StatementError. Among the cases are a pending column without
  // the values that mean pending, and an unknown key.
  for (const char* bad : {"date = Datum\namount = Betrag\ndecimal mark = ;\n",
                          "date = Datum\ndebit = Soll\nmark = Art\n",
                          "date = Datum\namount = Betrag\npending = Stand\n",
                          "date = Datum\namount = Betrag\ncolour = rot\n"})
    EXPECT_THROW(parseBankProfile("own", bad), std::invalid_argument) << bad;
}

TEST(CsvValues, AmountsAndDatesAreReadStrictly) {
  // The mark not used for decimals may only separate groups of three digits. With a decimal comma
  // "1.234" is therefore 1234.00, while "0.99", "-12.50" and "1.23.456" are refused, not guessed
  // at. With a decimal point the roles change and "1,23" is refused. A sign before the number and
  // "€" or "EUR" after it are accepted, "Euro" is not.
  struct AmountCase {
    const char* text;
    char mark;
    const char* expected;  // nullptr: refused
  } amounts[] = {
      {"1.234,56", ',', "1234.56"},
      {"-51,20 €", ',', "-51.20"},
      {"100.000,00 €", ',', "100000.00"},
      {"1.234,56 EUR", ',', "1234.56"},
      {"-12,9", ',', "-12.90"},
      {"+7", ',', "7.00"},
      {"1.234", ',', "1234.00"},
      {"-12.50", ',', nullptr},
      {"0.99", ',', nullptr},
      {"-1.2345", ',', nullptr},
      {"12,", ',', nullptr},
      {"1.23.456", ',', nullptr},
      {".123", ',', nullptr},
      {"", ',', nullptr},
      {"-12.50", '.', "-12.50"},
      {"1,234.56", '.', "1234.56"},
      {"1,23", '.', nullptr},
      {"12 Euro", ',', nullptr},
  };
  for (const AmountCase& c : amounts) {
    // Filled by csvAmount. It starts empty for each case, so nothing is carried over from the one
    // before.
    std::string currency;
    const auto amount = csvAmount(c.text, c.mark, currency);
    // A refusal is turned into a word, so both outcomes go through one comparison and a failure
    // can be read at once.
    EXPECT_EQ(amount ? amountText(*amount) : "refused", c.expected ? c.expected : "refused")
        << c.text;
  }
  struct DateCase {
    // Day and month may have one or two digits and the year two or four, "25" being 2025. A
    // refused date comes back as an empty CalendarDay, which is why the last four cases expect {}.
    const char* text;
    CalendarDay expected;
  } dates[] = {{"15.3.2024", {2024, 3, 15}},
               {"1.3.25", {2025, 3, 1}},
               {"01.03.2025", {2025, 3, 1}},
               {"1.3.202", {}},
               {"1.3", {}},
               {"001.3.2025", {}},
               {"a.3.2025", {}}};
  for (const DateCase& c : dates) EXPECT_EQ(germanDate(c.text), c.expected) << c.text;
}

// An MT940 file from its lines.
std::string mt940(std::initializer_list<const char*> lines, const char* end = "\r\n") {
  std::string out;
  // The last line gets its ending too. One call uses one ending throughout, so the case with a
  // lone CR between tags is written out by hand.
  for (const char* l : lines) (out += l) += end;
  return out;
}

// In :61: the value date comes first as YYMMDD, followed by an optional entry date as MMDD, then C
// or D and the amount. "2603020302D42,30" is a debit of 42.30 on 02.03.2026. The entry date has no
// year: in "2701021231" the value date is 02.01.2027 and 31 December has to fall in 2026, not
// 2027. With a C or D the balances are signed as well, so ":62F:D270102EUR3,00" closes at -3.00.
TEST(Mt940Statements, EveryVariantIsReadOrRefusedNamingTheLine) {
  // In the first case the purpose runs over two subfields: "Einka" from ?20 and "uf Markt 12" from
  // ?21 are joined without a blank and end at MREF+. Subfield ?32 gives the name. The second
  // booking has references only, so its purpose is empty. The balances agree: 1000.00 - 42.30 -
  // 5.00 = 952.70. An account can be chosen by its number alone: "987654321" finds the IBAN in
  // which it stands with a leading zero and a currency behind it.
  expectAll({
      {"German SEPA purpose tags: the purpose after SVWZ+, the rest references",
       mt940({":20:STARTUMS", ":25:10020030/1234567890", ":28C:1/1", ":60F:C260301EUR1000,00",
              ":61:2603020302D42,30NDDTNONREF",
              ":86:105?00SEPA-LASTSCHRIFT?20EREF+NOTPROVIDEDSVWZ+Einka?21uf Markt 12?22MREF+M1"
              "?30BANKDEFF?31DE02120300000000202051?32REWE Markt GmbH",
              ":61:2603030303D5,00NMSCNONREF", ":86:808?00ENTGELT?20EREF+X?21KREF+Y",
              ":62F:C260303EUR952,70", "-"}),
       "02.03.2026 -42.30 REWE Markt GmbH|Einkauf Markt 12\n03.03.2026 -5.00 |\n"
       "opening 1000.00\nclosing 952.70 03.03.2026"},
      {"the Dutch structure",
       mt940({":20:940S260301", ":25:NL71RABO0123456789", ":28C:0", ":60F:C260301EUR100,00",
              ":61:260302D25,00N102EREF",
              ":86:/EREF/01-03-2026/BENM//NAME/J JANSEN/REMI/USTD//"
              "Factuur 12/",
              ":86:/IBAN/NL70ABNA0987654321", ":61:260303C5,00N541NONREF",
              ":86:/TRTP/SEPA OVERBOEKING/IBAN/NL70ABNA0987654321/NAME/P DE VRIES/REMI/Terug/",
              ":62F:C260303EUR80,00"}),
       "02.03.2026 -25.00 J JANSEN|Factuur 12\n03.03.2026 5.00 P DE VRIES|Terug\n"
       "opening 100.00\nclosing 80.00 03.03.2026"},
      {"a continuation line of :86: that begins with ':' but is no tag",
       mt940({":20:X", ":25:10020030/1", ":60F:C260301EUR0,00", ":61:2603020302C10,00NTRFNONREF",
              ":86:166?00GUTSCHRIFT?20SVWZ+Rechnung 7 ", ":KO:NR:12?32Muster GmbH",
              ":62F:C260302EUR10,00"}),
       "02.03.2026 10.00 Muster GmbH|Rechnung 7 :KO:NR:12\nopening 0.00\n"
       "closing 10.00 02.03.2026"},
      {"the entry date, in the year before the value date",
       mt940({":20:X", ":25:10020030/1", ":60F:C261230EUR0,00", ":61:2701021231D1,00NTRFNONREF",
              ":61:2701020102D2,00NTRFNONREF", ":62F:D270102EUR3,00"}),
       "31.12.2026 -1.00 |\n02.01.2027 -2.00 |\nopening 0.00\nclosing -3.00 02.01.2027"},
      {"a lone CR before :61:",
       ":20:X\r\n:25:1/2\r\n:60F:C260301EUR0,00\r:61:260302C1,00NTRFNONREF\r\n:86:Text\r"
       ":61:260303C2,00NTRFNONREF\r\n:62F:C260303EUR3,00\r\n",
       "02.03.2026 1.00 |Text\n03.03.2026 2.00 |\nopening 0.00\nclosing 3.00 03.03.2026"},
      {"several statements of one account: each closing balance",
       mt940({":20:1", ":25:10020030/1", ":60F:C260301EUR0,00", ":61:260302C1,00NTRFNONREF",
              ":62F:C260302EUR1,00", "-", ":20:2", ":25:10020030/1", ":60F:C260302EUR1,00",
              ":61:260303C2,00NTRFNONREF", ":62F:C260303EUR3,00", "-"}),
       "02.03.2026 1.00 |\n03.03.2026 2.00 |\nopening 0.00\nclosing 1.00 02.03.2026\n"
       "closing 3.00 03.03.2026"},
      {"several accounts",
       mt940({":20:1", ":25:NL71RABO0123456789EUR", ":60F:C260301EUR0,00", ":62F:C260301EUR0,00",
              ":20:2", ":25:NL20RABO0987654321EUR", ":60F:C260301EUR5,00",
              ":61:260302C1,00NTRFNONREF", ":62F:C260302EUR6,00"}),
       "die Datei enthält Auszüge von 2 Konten ('NL71RABO0123456789EUR', "
       "'NL20RABO0987654321EUR'); --statement-account wählt eines"},
      {"several accounts, one named by its number",
       mt940({":20:1", ":25:NL71RABO0123456789EUR", ":60F:C260301EUR0,00", ":62F:C260301EUR0,00",
              ":20:2", ":25:NL20RABO0987654321EUR", ":60F:C260301EUR5,00",
              ":61:260302C1,00NTRFNONREF", ":62F:C260302EUR6,00"}),
       "02.03.2026 1.00 |\nopening 5.00\nclosing 6.00 02.03.2026",
       StatementOptions{.skipBadLines = false, .account = "987654321"}},
      {"a part of a statement without :20:",
       mt940({":61:2603020302C10,00NTRFNONREF", ":86:166?00GUTSCHRIFT"}),
       "Zeile 1: ein MT940-Auszug ohne seinen Anfang :20:"},
      {"a booking before the opening balance",
       mt940({":20:X", ":25:1", ":61:260302C1,00NTRFNONREF", ":60F:C260301EUR0,00"}),
       "Zeile 3 (:61:): eine Buchung vor dem Anfangssaldo"},
      {"a bad amount quoted safely",
       mt940({":20:X", ":25:1", ":60F:C260301EUR0,00", ":61:260302C\x1B[2J"}),
       "Zeile 4 (:61:): kein Betrag bei '\\x1B[2J'"},
  });
}

TEST(Statements, AFormatGivenWronglyIsNamed) {
  const std::string statement = mt940({":20:X", ":25:1", ":60F:C260301EUR0,00"});
  // The first 41 characters are the fixed part of the message; the XML detail after them is left
  // open. Both checks show that a format given by the caller is kept, even if the bytes belong to
  // another one.
  EXPECT_EQ(read(statement, StatementFormat::Camt).error.substr(0, 41),
            "kein CAMT-Auszug: die Datei ist kein XML ");
  EXPECT_EQ(read("<Document/>", StatementFormat::Mt940).error,
            "kein Anfangssaldo :60F: — kein MT940-Auszug");
}

// A CAMT document: the message element around its statements.
std::string camt(const std::string& message, const std::string& statements) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document><" + message + ">\n" + statements +
         "</" + message + "></Document>\n";
}

std::string camtEntry(const std::string& amount, const char* sign, const char* date,
                      const std::string& purpose = "Text", const char* ccy = "EUR") {
  // One entry is one line, so a second entry is one line further down. Amount and purpose go in
  // unescaped, which lets the cases place comments, CDATA sections, character references or broken
  // tags inside them. The status is fixed to BOOK, so no entry made here is pending.
  return std::string("<Ntry><Amt Ccy=\"") + ccy + "\">" + amount + "</Amt><CdtDbtInd>" + sign +
         "</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>" + date +
         "</Dt></BookgDt><NtryDtls><TxDtls><RmtInf><Ustrd>" + purpose +
         "</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>\n";
}

std::string camtBalance(const char* code, const char* amount, const char* date) {
  // The indicator is fixed to CRDT, so these balances are positive. OPBD is used for an opening
  // and CLBD for a closing balance.
  return std::string("<Bal><Tp><CdOrPrtry><Cd>") + code +
         "</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">" + amount +
         "</Amt><CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>" + date + "</Dt></Dt></Bal>\n";
}

std::string camtStatement(const char* block, const char* iban, const std::string& body) {
  return std::string("<") + block + "><Acct><Id><IBAN>" + iban + "</IBAN></Id></Acct>\n" + body +
         "</" + block + ">\n";
}

// The three messages differ in the block around the entries, Rpt, Ntfctn or Stmt, and are read
// alike; reports and notifications do without balances. Of several closing balances in one
// statement the latest date counts, not the place: 03.03., 05.03. and 04.03. give the 20.00 of
// 05.03. With several statements each closing balance is kept, and the opening one is the first:
// 10.00 + 1.00 = 11.00, then 11.00 + 2.00 = 13.00.
TEST(CamtStatements, EveryVariantIsReadOrRefusedNamingTheEntry) {
  // Shared by the statements of a case, as two blocks count as one account only if their IBANs
  // agree.
  const char* iban = "DE02120300000000202051";
  expectAll({
      {"camt.052.001.01: a report without balances",
       camt("BkToCstmrAcctRptV01",
            camtStatement("Rpt", iban, camtEntry("12.50", "DBIT", "2026-03-02"))),
       "02.03.2026 -12.50 |Text\n"},
      {"camt.054: a notification",
       camt("BkToCstmrDbtCdtNtfctn",
            camtStatement("Ntfctn", iban, camtEntry("7.00", "CRDT", "2026-03-04"))),
       "04.03.2026 7.00 |Text\n"},
      {"an amount split by a comment",
       camt("BkToCstmrStmt",
            camtStatement("Stmt", iban, camtEntry("1<!-- x -->2.50", "DBIT", "2026-03-02"))),
       "02.03.2026 -12.50 |Text\n"},
      {"several statements of one account: the closing balance of each",
       camt("BkToCstmrStmt", camtStatement("Stmt", iban,
                                           camtBalance("OPBD", "10.00", "2026-03-01") +
                                               camtEntry("1.00", "CRDT", "2026-03-02") +
                                               camtBalance("CLBD", "11.00", "2026-03-02")) +
                                 camtStatement("Stmt", iban,
                                               camtBalance("OPBD", "11.00", "2026-03-02") +
                                                   camtEntry("2.00", "CRDT", "2026-03-02") +
                                                   camtBalance("CLBD", "13.00", "2026-03-02"))),
       "02.03.2026 1.00 |Text\n02.03.2026 2.00 |Text\nopening 10.00\nclosing 11.00 02.03.2026\n"
       "closing 13.00 02.03.2026"},
      {"of several closing balances of a statement, the latest",
       camt("BkToCstmrStmt", camtStatement("Stmt", iban,
                                           camtBalance("CLBD", "15.00", "2026-03-03") +
                                               camtBalance("CLBD", "20.00", "2026-03-05") +
                                               camtBalance("CLBD", "17.00", "2026-03-04"))),
       "closing 20.00 05.03.2026"},
      {"several accounts",
       camt("BkToCstmrStmt", camtStatement("Stmt", iban, camtEntry("1.00", "CRDT", "2026-03-02")) +
                                 camtStatement("Stmt", "DE99999999999999999999",
                                               camtEntry("2.00", "CRDT", "2026-03-02"))),
       "die Datei enthält Auszüge von 2 Konten"},
      {"a date with a sign inside",
       camt("BkToCstmrStmt", camtStatement("Stmt", iban, camtEntry("1.00", "CRDT", "2026-+3-04"))),
       "Ntry 1 (Zeile 4) BookgDt: kein Datum: '2026-+3-04'"},
      {"half a UTF-16 pair",
       camt("BkToCstmrStmt",
            camtStatement("Stmt", iban, camtEntry("1.00", "CRDT", "2026-03-04", "A&#xD800;B"))),
       "Ntry 1 (Zeile 4): ein Text ist kein gültiges UTF-8"},
      {"a bad amount quoted safely",
       camt("BkToCstmrStmt",
            camtStatement("Stmt", iban, camtEntry("1\x1B]0;x\x07", "CRDT", "2026-03-04"))),
       "Ntry 1 (Zeile 4): der Betrag '1\\x1B]0;x\\x07' ist kein Betrag"},
  });
}

// The entries are parsed one by one, the document around them on its own:
// what is read and what is refused stays what the whole document gives.
TEST(CamtStatements, EntriesReadOneByOneGiveWhatTheWholeDocumentGives) {
  const char* iban = "DE02120300000000202051";
  // A plain good entry. It stands behind the unusual ones to show that reading goes on at the
  // right place after them.
  const std::string second = camtEntry("2.00", "CRDT", "2026-03-03");
  auto prefixed = [](std::string entry) {
    // The prefix goes behind "<" at position 1 or behind "</" at position 2, giving "<ns2:Ntry>"
    // and "</ns2:Ntry>". Both tags have to be in the entry, because replace throws when find
    // returns npos. Taking the entry by value leaves the caller's text unchanged.
    for (const char* tag : {"<Ntry>", "</Ntry>"})
      entry.replace(entry.find(tag), std::string(tag).size(),
                    std::string(tag).insert(tag[1] == '/' ? 2 : 1, "ns2:"));
    return entry;
  };
  expectAll({
      {"an entry's tag in a comment, a CDATA section and an attribute; prefixed tags",
       camt("BkToCstmrStmt", camtStatement("Stmt", iban,
                                           "<!-- <Ntry> -->" +
                                               camtEntry("1.00", "DBIT", "2026-03-02",
                                                         "<![CDATA[a</Ntry>]]>b<x y='</Ntry>'/>") +
                                               prefixed(second))),
       "02.03.2026 -1.00 |a</Ntry>b\n03.03.2026 2.00 |Text\n"},
      {"a document type declaration",
       "<!DOCTYPE Document>" +
           camt("BkToCstmrStmt", camtStatement("Stmt", iban, second)).substr(39),
       "03.03.2026 2.00 |Text\n"},
      {"an entry that is no XML after one that cannot be read: the XML fault first",
       camt("BkToCstmrStmt",
            camtStatement("Stmt", iban,
                          camtEntry("1.00", "CRDT", "2026-+3-04") +
                              camtEntry("1.00", "CRDT", "2026-03-04", "<x y=1/>"))),
       "Zeile 5: ein Attribut ist kein gültiges XML"},
      {"an entry that is no XML outside any statement",
       camt("BkToCstmrStmt", camtStatement("Stmt", iban, second) + "<Other>" +
                                 camtEntry("1.00", "CRDT", "2026-03-04", "<x y=1/>") + "</Other>"),
       "Zeile 6: ein Attribut ist kein gültiges XML"},
      {"tags that do not pair up",
       camt("BkToCstmrStmt", camtStatement("Stmt", iban, "<Ntry><Amt></Ntry></Amt>" + second)),
       "Zeile 4: ein End-Tag passt nicht zu seinem Start-Tag"},
  });
}

TEST(Statements, ControlCharactersNeverReachTheTexts) {
  const char* iban = "DE02120300000000202051";
  // The literals are split because a \x escape takes in all the hex digits that follow it.
  // "\xC2\x9B" is the UTF-8 form of the control character U+009B, so a search for bytes below 0x20
  // alone would not find it.
  const Reading r = read(camt("BkToCstmrStmt", camtStatement("Stmt", iban,
                                                             camtEntry("1.00", "CRDT", "2026-03-04",
                                                                       "Miete\x1B[2J  M\xC2\x9B"
                                                                       "rz",
                                                                       "E\x1B[2JUR"))));
  // Asserted first: after a refusal there would be no lines and at(0) would throw.
  ASSERT_EQ(r.error, "");
  // A control character becomes a blank and a run of blanks becomes one, while the printable rest
  // of the sequence, "[2J", stays. The currency field is treated the same way.
  EXPECT_EQ(r.statement.lines.at(0).purpose, "Miete [2J M rz");
  EXPECT_EQ(r.statement.lines.at(0).currency, "E [2JUR");
  // Messages need the opposite: here the control bytes are written out as escapes, so the reader
  // can see what the file holds while nothing but printable characters reaches the output.
  EXPECT_EQ(quotedField("a\x1B"
                        "b\xC2\x9B"
                        "c"),
            "'a\\x1Bb\\xC2\\x9Bc'");
}

TEST(Statements, UTF16SurrogatesInTheBytesAreRefused) {
  // The bytes ED A0 80 are the surrogate U+D800 in three-byte form, which UTF-8 does not allow.
  // The CAMT test above reaches the same code point through a character reference instead.
  const std::string file = std::string(kSparkasseHeader) +
                           "\"DE02\";\"05.12.25\";\"\";\"\";\"\xED\xA0\x80\";\"X\";\"-1,00\";"
                           "\"EUR\";\"\"\n";
  // Only the middle of the message is looked for, so the place it names in front stays open.
  EXPECT_NE(read(file).error.find("ist kein UTF-8-Zeichen"), std::string::npos) << read(file).error;
}

TEST(Statements, TheAccountAFileNamesIsRead) {
  // The account can come from a row above the CSV header, from a column of the booking rows, from
  // :25: or from the IBAN element. Blanks inside an IBAN are removed; the slash between bank code
  // and number in :25: is kept. The MT940 file has no booking at all and still names its account.
  struct AccountCase {
    std::string file;
    const char* account;
  } cases[] = {
      {"\"Girokonto\";\"DE33 3303 3333 1112 2233 34\"\n\"Buchungsdatum\";\"Status\";"
       "\"Zahlungspflichtige*r\";\"Zahlungsempfänger*in\";\"Verwendungszweck\";\"Betrag (€)\"\n"
       "\"25.08.23\";\"Gebucht\";\"A\";\"B\";\"C\";\"-1,00 €\"\n",
       "DE33330333331112223334"},
      {std::string(kSparkasseHeader) +
           "\"DE02120300000000202051\";\"05.12.25\";\"\";\"\";\"A\";\"X\";\"-1,00\";\"EUR\";\"\"\n",
       "DE02120300000000202051"},
      {mt940({":20:X", ":25:10020030/1234567890", ":60F:C260301EUR0,00"}), "10020030/1234567890"},
      {camt("BkToCstmrStmt", camtStatement("Stmt", "DE02 1203 0000 0000 2020 51",
                                           camtEntry("1.00", "CRDT", "2026-03-02"))),
       "DE02120300000000202051"},
  };
  for (const AccountCase& c : cases) {
    const Reading r = read(c.file);
    // Looked at first, so that a failure shows the refusal's message and not just an empty
    // account.
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.statement.account, c.account);
  }
}

}  // namespace
}  // namespace ksd
