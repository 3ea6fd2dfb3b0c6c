/*
 * Builds the bytes of a printer profile that sends no control sequences. The text consists of two
 * quoted heading lines, twenty numbered entries and a line for the line type, each ended by CR LF.
 */
#include "app/default_files.hpp"

#include <array>

#include "platform/cp437.hpp"

namespace ksd {

std::string plainPrinterProfileBytes() {
  // The position in this array gives an entry its number, so moving a label renumbers it. The size
  // must match the number of labels: with fewer than 20 the remaining pointers would be null.
  static const std::array<const char*, 20> kLabels = {"Drucker einrichten 1",
                                                      "Drucker einrichten 2",
                                                      "Drucker einrichten 3",
                                                      "Drucker einrichten 4",
                                                      "Drucker einrichten 5",
                                                      "Drucker einrichten 6",
                                                      "Drucker einrichten 7",
                                                      "Drucker einrichten 8",
                                                      "Seitenende",
                                                      "Druckende",
                                                      "Titel ein",
                                                      "Titel aus",
                                                      "Hervorheben ein",
                                                      "Hervorheben aus",
                                                      "Buchungstext ein",
                                                      "Buchungstext aus",
                                                      "Spaltentitel ein",
                                                      "Spaltentitel aus",
                                                      "Kopfzeile ein",
                                                      "Kopfzeile aus"};
  std::string out = cp("\"KASSANDO  Druckerprofil  ( Hauptdrucker )\"\r\n");
  out += cp("\"Standard-Drucker  ( ohne Steuerzeichen )\"\r\n");
  // Numbers start at 1, so index 8 gives "9  Seitenende" in quotes, followed by 0,-1. All entries
  // carry these same two values and differ only in number and label.
  for (size_t i = 0; i < kLabels.size(); ++i)
    out += "\"" + std::to_string(i + 1) + "  " + cp(kLabels[i]) + "\",0,-1\r\n";
  out += "\"Linientyp  0\"\r\n";
  return out;
}

}  // namespace ksd
