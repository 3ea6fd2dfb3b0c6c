/*
 * Draws framed message boxes in the middle of the text screen from a fixed catalogue of texts,
 * colours, top rows and waits. The catalogue is converted to code page 437 on first use and then
 * shared by lookups and drawing. Showing a box finds its definition, paints the frame and lines
 * from top to bottom, sounds two tones on background 4 and finally waits as the definition says.
 * The screen beneath is not restored here, so clearing the box is left to the caller.
 */
#include "ui/message_box.hpp"

#include <algorithm>

#include "platform/cp437.hpp"
#include "ui/screen.hpp"

namespace ksd {
namespace {

// The catalogue as written in the source: UTF-8 texts, converted once.
struct LineSource {
  const char* text;
  int color;
};

// The box takes its height from its lines: with top 9 and one line, the text is on row 10 and the
// bottom edge on row 11.
struct BoxSource {
  Box box;
  int fg, bg, top;
  std::vector<LineSource> lines;
  BoxWait wait;
};

// Such a box returns as soon as it is drawn, so the caller can go on to read input or work while
// it stays visible.
constexpr BoxWait kNoWait = BoxWait::none();

const LineSource kEmpty{"", 0};

// Blanks inside the texts are layout. Each line is centred by its full length, so lines that
// should start in one column are padded to equal length: the 31-character lines of RepetitionsHelp
// all start at column 26. Trimming one would shift it against the others. A text may have at most
// 40 characters, or it runs over the frame.
std::vector<BoxSource> catalogueSource() {
  return {
      {Box::StandingListFull, 13, 4, 9, {{"DAUERAUFTRAGSLISTE  VOLL", 11}}, BoxWait::pause(2)},
      {Box::RepetitionsHelp,
       13,
       1,
       5,
       {{"  Regelmäßige  Wiederholungen  ", 14},
        {"-------------------------------", 7},
        {" 0 = keine   Wiederholung      ", 10},
        kEmpty,
        {" 1 = Jährliche   Wiederholung  ", 10},
        {" 2 = Halbjährliche Wiederholung", 10},
        {" 3 = 3 mal pro Jahr            ", 10},
        {" 4 = 4 mal pro Jahr            ", 10},
        {" 6 = Alle 2 Monate             ", 10},
        {"12 = Monatliche  Wiederholung  ", 10}},
       kNoWait},
      {Box::NumberTooLarge, 13, 4, 10, {{"Die Zahl ist zu groß", 11}}, kNoWait},
      {Box::DateHelp,
       13,
       4,
       6,
       {{"Datum bitte 6 stellig   230794", 10},
        {"oder 8 stellig        23.07.94", 10},
        {"eingeben (Trennzeichen  . , -)", 10},
        kEmpty,
        {"Bei Eingabe von   23          ", 10},
        {"werden lfd. Monat+Jahr ergänzt", 10},
        {"Bei Eingabe von 23.07 ( 2307 )", 10},
        {"wird lfd. Jahr angehängt      ", 10},
        kEmpty,
        {"Tag und Monat immer  2 stellig", 10},
        {"07 =  OK      7 =  F e h l e r", 12},
        kEmpty,
        {"Jahr  < 50      =  F e h l e r", 12},
        {"Datum > Heute   =  F e h l e r", 12}},
       kNoWait},
      {Box::DateAfterToday, 13, 4, 10, {{"DATUM  muß größer  HEUTE  sein", 12}}, kNoWait},
      {Box::SaveFile,
       7,
       1,
       8,
       {{"Aktuelle Kontodatei sichern  ?", 10},
        kEmpty,
        {">  ESC  <  =  NEIN / nicht absichern", 11},
        kEmpty,
        {"> ENTER <  =  JA / Uncodiert        ", 12},
        kEmpty,
        {"> C - c <  =  JA / Codiert          ", 12},
        kEmpty,
        {">   N   <  =  JA / neuer Name   Cod.", 13},
        {">   n   <  =  JA / neuer Name Uncod.", 13}},
       kNoWait},
      {Box::Farewell, 15, 2, 13, {{"Bis zum nächsten Mal", 12}}, BoxWait::pause(1)},
      {Box::PleaseWait, 13, 1, 13, {{"B I T T E    W A R T E N", 14}}, kNoWait},
      {Box::RefusedLoad,
       7,
       4,
       11,
       {{"Diese Datei enthält mehr als", 11},
        kEmpty,
        {"KASSANDO wird umgestellt auf", 11},
        {">       <", 11},
        kEmpty,
        {"mit  > ENTER <  bestätigen oder", 11},
        {"> 1 <  bis  > 0 <   für größere", 11},
        {"Einstellung ( Datei erweitern )", 11}},
       kNoWait},
      {Box::NewPassword,
       13,
       1,
       12,
       {{"K E N N W O R T    eingeben", 10}, kEmpty, {"4 bis 16 Buchstaben od. Zahlen", 11}},
       kNoWait},
      {Box::CodedFile,
       13,
       1,
       12,
       {{"Codierte  KONTO - DATEI", 10}, kEmpty, {"Bitte KENNWORT eingeben", 11}},
       kNoWait},
      {Box::WrongPassword, 7, 4, 14, {{" falsches   K E N N W O R T ", 10}}, kNoWait},
      {Box::ThirdWrongPassword,
       7,
       4,
       12,
       {{"3 x falsches K E N N W O R T", 11}, kEmpty, {"KASSANDO wird geschlossen !!", 12}},
       BoxWait::pause(2)},
      {Box::NeedsValues, 7, 4, 10, {{"Funktioniert nicht ohne Werte", 10}}, BoxWait::pause(1)},
      {Box::PrinterNotReady, 7, 4, 8, {{"D R U C K E R   nicht bereit !!", 10}}, BoxWait::forKey()},
      {Box::Printing, 7, 1, 10, {{"A C H T U N G   D R U C K", 10}}, kNoWait},
      {Box::SearchHelp,
       13,
       1,
       4,
       {{"S u c h k r i t e r i e n", 14},
        kEmpty,
        {"T  E  X  T       ", 12},
        {"   Haus   = alle Buchungen mit    Haus", 10},
        {"   Haus#  = alle Buchungen ohne   Haus", 10},
        {"S C H L Ü S S E L", 12},
        {"   D 12   = alle Buch. mit  Schl. D 12", 10},
        {"   D 12#  = alle Buch. ohne Schl. D 12", 10},
        {"B  E  T  R  A  G ", 12},
        {"   +      = Alle  HABEN - Buchungen   ", 10},
        {"   -      = Alle  SOLL  - Buchungen   ", 10},
        {"   10     = gleich               10.00", 10},
        {"  -10.00  = gleich              -10.00", 10},
        {" > 10.00  = größer               10.00", 10},
        {" < 10.00  = kleiner              10.00", 10},
        {"<= 10.00  = kleiner oder gleich  10.00", 10},
        {">= 10.00  = größer  oder gleich  10.00", 10},
        {"<> 10.00  = ungleich             10.00", 10}},
       kNoWait},
      {Box::MemoryWarning,
       7,
       4,
       10,
       {{"!   W A R N U N G   !", 10},
        kEmpty,
        {"Weniger als        Bytes", 11},
        {"freier Arbeitsspeicher !", 11},
        kEmpty,
        {"Bitte löschen Sie einige", 13},
        {"nicht benötigte Datensätze", 13},
        {"Dann SICHERN und neu LADEN", 13}},
       kNoWait},
      {Box::Export,
       13,
       1,
       9,
       {{"Die angezeigten Daten werden als", 14},
        {"ASCII-Files  im  KSD-Verzeichnis", 14},
        {"abgesichert.", 14},
        kEmpty,
        {"Diese DATEI ist zur Verwendung in", 10},
        {"anderen Programmen gedacht.", 10},
        {"Textverarb., Tabellenkalk. u.s.w.", 10}},
       kNoWait},
  };
}

std::vector<MessageBoxDef> buildCatalogue() {
  std::vector<MessageBoxDef> boxes;
  for (const BoxSource& src : catalogueSource()) {
    MessageBoxDef def{src.box, src.fg, src.bg, src.top, {}, src.wait};
    // Converting before any length is taken makes one byte one screen column. "Die Zahl ist zu
    // groß" has 20 columns but 21 bytes in UTF-8, which would put it at column 30 instead of 31.
    for (const LineSource& line : src.lines) def.lines.push_back({cp(line.text), line.color});
    boxes.push_back(std::move(def));
  }
  return boxes;
}

const std::vector<MessageBoxDef>& catalogue() {
  // Built once and const from then on, so the pointers messageBoxDef returns stay valid until the
  // program ends.
  static const std::vector<MessageBoxDef> boxes = buildCatalogue();
  return boxes;
}

// Yields 42 columns, which from column 20 reach column 61. The 40 fill pieces must match the 40
// blanks of kInner, or the corners no longer meet the sides.
std::string frameRow(std::string_view left, std::string_view fill, std::string_view right) {
  std::string row = cp(left);
  std::string piece = cp(fill);
  for (int i = 0; i < 40; ++i) row += piece;
  return row + cp(right);
}

void waitAsTold(Run& run, BoxWait wait) {
  if (wait.kind == BoxWait::Kind::Key) {
    waitKey(run);
  } else if (wait.kind == BoxWait::Kind::Seconds) {
    pauseSeconds(run, wait.seconds);
  }
}

}  // namespace

// Returns null for a box without an entry; if a box were listed twice, the first entry would win.
const MessageBoxDef* messageBoxDef(Box box) {
  const auto& boxes = catalogue();
  auto it = std::find_if(boxes.begin(), boxes.end(),
                         [box](const MessageBoxDef& b) { return b.box == box; });
  return it == boxes.end() ? nullptr : &*it;
}

const std::vector<MessageBoxDef>& messageBoxCatalogue() {
  return catalogue();
}

// Centres on the inner columns 21 to 60: a length of 40 gives 21 and fills the row exactly.
int messageLineColumn(int length) {
  // 41 - length/2 is a whole or a half; a half goes to the even neighbour.
  int twice = 82 - length;
  if (twice % 2 == 0) return twice / 2;
  int lower = (twice - 1) / 2;
  // Length 23 gives 29.5 and length 21 gives 30.5; both become column 30.
  return lower % 2 == 0 ? lower : lower + 1;
}

// A box without an entry draws nothing and does not wait.
void showMessageBox(Run& run, Box box) {
  if (const MessageBoxDef* def = messageBoxDef(box)) showMessageBox(run, *def);
}

void showMessageBox(Run& run, const MessageBoxDef& box) {
  const MessageBoxDef* def = &box;
  setColor(run, def->fg, def->bg);
  int row = def->top;
  printAt(run, row, 20, frameRow("╔", "═", "╗"));
  static const std::string kInner = cp("║") + std::string(40, ' ') + cp("║");
  for (const MessageLine& line : def->lines) {
    ++row;
    // The previous line left its own text colour set, so the frame colour has to be restored
    // before the sides are drawn. The full row is painted first, blanking what was there, and the
    // text goes over it.
    setForeground(run, def->fg);
    printAt(run, row, 20, kInner);
    setForeground(run, line.color);
    printAt(run, row, messageLineColumn(static_cast<int>(line.text.size())), line.text);
  }
  setForeground(run, def->fg);
  printAt(run, row + 1, 20, frameRow("╚", "═", "╝"));
  // The background colour alone decides about the sound, so recolouring a box also changes whether
  // it is heard. The tones come after the bottom edge and before the wait, when the whole message
  // can already be read.
  if (def->bg == 4) {
    tone(run, 2500, 1);
    tone(run, 1500, 1);
  }
  waitAsTold(run, def->wait);
}

}  // namespace ksd
