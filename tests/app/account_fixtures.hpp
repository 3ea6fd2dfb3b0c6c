#pragma once
#include <string>
#include <vector>

#include "platform/cp437.hpp"

namespace ksd::test {

// A plain account file of the current layout, written out by hand: each
// account has a carry-forward and bookings up to lastSlot (none for 0), and
// the file ends without key texts, which a reader leaves empty.
struct FixtureAccount {
  std::string name;
  int lastSlot = 0;
  std::string text = "Buchung";
};

inline std::string plainAccountFile(const std::vector<FixtureAccount>& accounts,
                                    const std::string& savedOn = "19.03.95") {
  std::string out = "\"" + savedOn + "*\"," + std::to_string(accounts.size() - 1) + ",0\r\n";
  for (const FixtureAccount& a : accounts) {
    out += "\"********************\"\r\n";
    out += "\"" + a.name + "\",\" 100\"," + std::to_string(a.lastSlot) + ",0\r\n";
    for (int slot = 50; a.lastSlot > 0 && slot <= a.lastSlot; ++slot) {
      if (slot == 50)
        out += "\"01.01.95\",\"" + cp("--- Ü B E R T R A G ---") + "\",\"\",1000\r\n";
      else
        out += "\"02.01.95\",\"" + a.text + "\",\"A\",-100\r\n";
    }
  }
  return out;
}

}  // namespace ksd::test
