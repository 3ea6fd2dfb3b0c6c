#pragma once
#include "ui/run.hpp"

namespace ksd {

// F7 of the main menu, "Kategorien": where the money went in a month or a
// year, key by key, for all accounts or one (K), against the previous
// period and the monthly budgets (B sets one), with the balance ahead (V
// shows it per account). ← → step the period, M and J switch between month
// and year, ENTER lists the bookings of the key, P prints, A exports, U and
// R undo and redo. Returns on ESC.
void keyOverviewScreen(Run& run);

}  // namespace ksd
