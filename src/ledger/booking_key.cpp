/*
 * Builds the short key field of a booking in two prompts. enterBookingKey yields the letter, and
 * enterRepetitions takes that key and adds the yearly count and marker through keyFieldFor. Both
 * echo their result on the row above the prompt, the second over the first.
 */
#include "ledger/booking_key.hpp"

#include <string>

#include "ledger/key_text_screen.hpp"
#include "ledger/ledger_rows.hpp"
#include "model/integer_text.hpp"
#include "platform/cp437.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"

namespace ksd {
namespace {

bool isAllowedRepetition(int v) {
  // The lower bound is tested first, so 12 % v is not reached with zero.
  return v >= 1 && v <= 12 && 12 % v == 0;
}

bool isDigitKey(Key k) {
  return k.character() >= '0' && k.character() <= '9';
}

void echoKeyField(Run& run, int row, const std::string& field) {
  setColor(run, 11, 7);
  printAt(run, row - 1, 45, field);
}

}  // namespace

// The count is padded to two places, so "A" with 6 gives "A 6" and with 12 gives "A12". The marker
// is added after the cut to three characters and can make a fourth.
std::string keyFieldFor(std::string_view key, int repetitions, bool marker) {
  std::string field(key);
  if (repetitions > 0) {
    std::string count = std::to_string(repetitions);
    if (count.size() < 2) count.insert(0, 1, ' ');
    field = (field + count).substr(0, 3);
  }
  if (marker) field += '#';
  return field;
}

std::string enterBookingKey(Run& run, int row, int account, std::string_view defaultKey) {
  setColor(run, 13, 0);
  blankRow(run, row);
  printAt(run, row, 62, cp("> F 1 < = Liste"));
  setForeground(run, 11);
  printAt(run, row, 5, cp("Buchungsschlüssel   ( A B .... Z )"));
  Key k = upperKey(waitKey(run));
  if (k == key::f(1)) {
    k = pickKeyLetter(run, account);
  }
  // This also covers the key returned by the F1 list: if that is no letter or "-", the default is
  // kept.
  std::string result =
      isKeyLetter(k) || k == Key('-') ? std::string(1, k.character()) : std::string(defaultKey);
  echoKeyField(run, row, result);
  return result;
}

std::string enterRepetitions(Run& run, int row, std::string_view key) {
  setColor(run, 11, 0);
  blankRow(run, row);
  printAt(run, row, 3, cp("Wiederholungen / Jahr  ( 0-1-2-3-4-6-12 )"));
  setForeground(run, 13);
  printAt(run, row, 62, cp("> F 1 < = Hilfe"));

  std::string digits;
  bool marker = false;
  int result = -1;
  // -1 means no accepted count yet, since 0 is a valid answer.
  while (result < 0) {
    const Key k = waitKey(run);
    if (k == key::f(1)) {
      showMessageBox(run, Box::RepetitionsHelp);
    } else if (k == Key('#') || k == key::enter()) {
      // Once "#" is pressed the marker stays set, even if the count is refused and typed anew.
      marker = marker || k == Key('#');
      // No digits count as 0, so ENTER alone means no repetitions.
      const int v = parseInteger(digits).value_or(0);
      if (v == 0 || isAllowedRepetition(v)) {
        result = v;
      } else {
        digits.clear();
      }
    } else if (isDigitKey(k)) {
      if (digits.size() < 2) digits += k.character();
    } else if (k == key::backspace() || k == key::left()) {
      if (!digits.empty()) digits.pop_back();
    }
    setColor(run, 12, 0);
    // The trailing blanks wipe digits left from a longer entry after backspace or a refused count.
    printAt(run, row, 50, digits + "   ");
  }
  const std::string field = keyFieldFor(key, result, marker);
  echoKeyField(run, row, field);
  return field;
}

}  // namespace ksd
