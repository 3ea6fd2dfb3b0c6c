/*
 * Checks the export of a search list to a file, from the typed name to the bytes on disk.
 * readExportName turns the typed text into a file name, refuses it or leaves it empty;
 * searchListFileBytes builds the content; writeSearchList joins both with the dialog, the beeps
 * and the messages on row 25. The tests run searches on the fixture's account and feed the dialog
 * scripted keys. Failing file operations are simulated by putting faulty files in place of the
 * platform's own.
 */
#include "print/export_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cp437.hpp"
#include "print/search_criteria.hpp"
#include "print/search_list_export.hpp"
#include "search_fixture.hpp"
#include "testkit/platform/faulty_dos_files.hpp"
#include "ui/error_handler.hpp"

namespace ksd {
namespace {

using test::FaultyDosFiles;
using test::SearchRun;

// The fixture searched for HAUS#: bookings 2, 4, 5, 7 and 8.
SearchState withoutHaus(SearchRun& h) {
  const Account& a = h.state().account(0);
  SearchState s = openSearchState(a, 0);
  s.criterionKind = CriterionKind::Text;
  s.criterionText = "HAUS";
  // Negation gives the search that the file's title line shows as <> HAUS.
  s.negated = true;
  searchByText(a, s);
  return s;
}

std::string blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  // Directory entries come in no fixed order, so they are sorted before being compared.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ExportName, CutToEightFirstDotMadeDashCapitalsAndDotDat) {
  struct Case {
    std::string typed;
    std::string fileName;
  } cases[] = {
      {"abcdefghij", "ABCDEFGH.DAT"},
      {"a.b", "A-B.DAT"},
      {cp("über"), cp("ÜBER.DAT")},
      {"NAME.TXT", "NAME-TXT.DAT"},
      {"  haus  ", "HAUS.DAT"},
      {cp("ñandúçé"), cp("ÑANDúÇÉ.DAT")},
      {"prn.txt", "PRN-TXT.DAT"},
      {"", ""},
      {"   ", ""},
  };
  // Surrounding blanks are dropped, and an empty name is not refused: it gives an empty file name,
  // which cancels the export. The device name in prn.txt is harmless once the dot is a dash, as
  // PRN-TXT is an ordinary name. The letter ú stays small because code page 437 has no capital for
  // it.
  for (const Case& c : cases) {
    const ExportNameReading r = readExportName(c.typed);
    EXPECT_FALSE(r.refused) << c.typed;
    EXPECT_EQ(r.fileName, c.fileName) << c.typed;
  }
}

TEST(ExportName, PathsWildcardsDevicesAndFurtherDotsAreRefused) {
  // Device names are refused in any mix of capitals and small letters. The last literal is split
  // because \x01 followed directly by b would be read as a single longer escape.
  for (std::string typed :
       {"..\\..\\X", "C:\\X", "\\DOS\\X", "a/b", "c:x", "a*", "a?b", "a\"b", "a<b", "a>b", "a|b",
        "a.b.c", "prn", "NUL", "con", "Aux", "com1", "lpt1",
        "a\x01"
        "b"}) {
    EXPECT_TRUE(readExportName(typed).refused) << typed;
  }
}

TEST(ExportSearchList, FileHoldsTheListByteForByte) {
  SearchRun h;
  // The text column is 31 places wide, so Gehalt with 6 letters takes 25 blanks and Strom with 5
  // takes 26. Amounts are right-aligned in 10 places, and negative ones stand 12 places further
  // right in a column of their own.
  const std::string gehalt = "   2 | 05.01.95 | Gehalt" + blanks(25) + " | G12 |   2500.00";
  const std::string strom =
      "   7 | 01.03.95 | Strom" + blanks(26) + " | D12 |" + blanks(12) + "    -10.00";
  // The sums follow from the rows: 2500.00 + 10.00 + 12.50 = 2522.50, and less 10.00 that leaves
  // 2512.50. Booking 4 has no amount but still counts among the 5. Lines end in CR LF, the last
  // one included.
  const std::string expected =
      "Haushalt\r\n"
      "Zeitraum : 01.95 bis 03.95 :  Suchliste   T e x t  <> HAUS\r\n"
      "\r\n" +
      gehalt + "\r\n" +                                                     //
      "   4 | 03.02.95 | Kommentar" + blanks(22) + " | -   |\r\n" +         // no amount
      "   5 | 15.02.95 | Zinsen" + blanks(25) + " | Z   |     10.00\r\n" +  //
      strom + "\r\n" +                                                      //
      cp("   8 | 10.03.95 | Rückzahlung") + blanks(20) + " | D 6 |     12.50\r\n" +
      "\r\n"
      " 5  Buchungen mit  : <> HAUS\r\n" +
      blanks(42) + "Gesamtsummen      2522.50      -10.00\r\n" +  //
      blanks(42) + "Differenz               2512.50\r\n";
  EXPECT_EQ(searchListFileBytes(h.state(), withoutHaus(h)), expected);
  EXPECT_EQ(gehalt.substr(57, 10), "   2500.00");  // positions 58..67
  EXPECT_EQ(strom.substr(69, 10), "    -10.00");   // positions 70..79
  EXPECT_EQ(strom.size(), 79u);
}

TEST(ExportSearchList, ASumTooWideForTwelvePlacesIsWrittenInFull) {
  SearchRun h;
  // Amounts are in hundredths: 50 times 21474836.47 is 1073741823.50. That is 13 characters, one
  // more than the column has, and in hundredths it no longer fits 32 bits, so the sum needs a
  // wider type.
  h.setLines(0, std::vector<EntrySlot>(50, EntrySlot{"01.01.95", "Gross", "A", 2147483647}));
  SearchState s = openSearchState(h.state().account(0), 0);
  s.criterionKind = CriterionKind::Amount;
  s.criterionText = "+";
  searchByAmount(h.state().account(0), s, 100);
  const std::string bytes = searchListFileBytes(h.state(), s);
  EXPECT_NE(bytes.find(blanks(42) + "Gesamtsummen 1073741823.50        0.00\r\n"),
            std::string::npos);
  EXPECT_NE(bytes.find("Differenz          1073741823.50\r\n"), std::string::npos);
}

TEST(ExportSearchList, WritesUnderTheTypedNameReplacingAnOlderFileAndConfirms) {
  // The program's name is code page 437; on the host it is UTF-8.
  for (auto [typed, fileName] :
       {std::pair{"\"a.b\"", std::string("A-B.DAT")}, {"\"über\"", cp("ÜBER.DAT")}}) {
    // The typed name keeps its quotes because it is a text token of the key script; ENTER ends the
    // input.
    SearchRun h(std::string(typed) + " ENTER");
    const std::string hostName = cp437ToUtf8(fileName);
    h.dir().write(hostName, "an older export that is longer than the new one ... ... ...");
    writeSearchList(h.run(), withoutHaus(h));
    // The search is simply run again for the comparison, as it gives the same list each time. An
    // exact match also shows that nothing of the older file is left.
    EXPECT_EQ(h.dir().read(hostName), searchListFileBytes(h.state(), withoutHaus(h)));
    EXPECT_EQ(filesIn(h.dir().path()), std::vector<std::string>{hostName});
    EXPECT_NE(h.shotRow(25).find("DATEI  " + cp437ToUtf8(fileName) + "  gesichert"),
              std::string::npos);
    EXPECT_EQ(h.display().last().pause, 1);
    EXPECT_TRUE(h.shown("Die angezeigten Daten werden als"));  // the export box during the dialog
  }
}

TEST(ExportSearchList, RefusedNamesBeepAndAreAskedAgainEmptyCancels) {
  SearchRun h(R"("..\\x" ENTER "prn" ENTER "c:haus" ENTER "haus" ENTER)");
  writeSearchList(h.run(), withoutHaus(h));
  EXPECT_EQ(filesIn(h.dir().path()), std::vector<std::string>{"HAUS.DAT"});
  int beeps = 0;
  for (const Tone& t : h.sound().tones) beeps += t.hertz == 1000;
  EXPECT_EQ(beeps, 3);

  // ENTER alone types an empty name: no file is made and no confirmation appears.
  SearchRun empty("ENTER");
  writeSearchList(empty.run(), withoutHaus(empty));
  EXPECT_TRUE(filesIn(empty.dir().path()).empty());
  EXPECT_FALSE(empty.shown("  gesichert"));
}

TEST(ExportSearchList, AFailedWriteIsReportedAndLeavesTheOlderFileAlone) {
  // The export is written under another name and renamed when complete, so there are several
  // places to fail. In each case the older file must stay as it was.
  struct Case {
    const char* what;
    std::function<void(FaultyDosFiles&)> fault;
    int number;
  } cases[] = {
      {"disk full", [](FaultyDosFiles& f) { f.diskFullAfter(100); }, err::kDiskFull},
      // Not a disk error the handler would retry: must not end the run either.
      {"path gone", [](FaultyDosFiles& f) { f.failAt(FaultyDosFiles::Op::Rename, 1, 76); }, 76},
      {"read-only", [](FaultyDosFiles& f) { f.failAt(FaultyDosFiles::Op::Create, 1, 70); }, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SearchRun h("\"haus\" ENTER ESC");
    h.dir().write("HAUS.DAT", "older");
    // The real files are moved out of the platform and kept alive in host, because the faulty ones
    // are built on them before taking their place.
    std::unique_ptr<DosFiles> host = std::move(h.platform().files);
    auto faulty = std::make_unique<FaultyDosFiles>(*host);
    c.fault(*faulty);
    h.platform().files = std::move(faulty);

    // The error has to end in a message on row 25 and must not leave writeSearchList as an
    // exception.
    EXPECT_NO_THROW(writeSearchList(h.run(), withoutHaus(h)));
    EXPECT_EQ(h.dir().read("HAUS.DAT"), "older");
    // A half-written file under the other name would show up here.
    EXPECT_EQ(filesIn(h.dir().path()), std::vector<std::string>{"HAUS.DAT"});
    EXPECT_NE(h.shotRow(25).find("Disketten- oder Laufwerk-Fehler  Nr.  " +
                                 std::to_string(c.number) + " "),
              std::string::npos);
    EXPECT_FALSE(h.shown("  gesichert"));
  }
}

}  // namespace
}  // namespace ksd
