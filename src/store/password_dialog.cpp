/*
 * Reads a password key by key, echoing each accepted character or a star in its place. One loop
 * takes the keys: Enter ends it, F4 flips the visibility, backspace removes, and letters or digits
 * are appended as capitals. The length of the text doubles as the cursor, giving the column of the
 * next character.
 */
#include "store/password_dialog.hpp"

#include "platform/cp437.hpp"
#include "platform/host.hpp"
#include "store/password_coding.hpp"
#include "ui/screen.hpp"

namespace ksd {
namespace {

constexpr int kHintRow = 20;
constexpr int kFlagCol = 54;
constexpr int kInputRow = 22;
constexpr int kFirstCharCol = 38;

void showVisibility(Run& run) {
  setColor(run, 11, 7);
  printAt(run, kHintRow, kFlagCol, run.passwordVisible ? "EIN" : "AUS");
}

char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool takesCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

}  // namespace

SecretText passwordDialog(Run& run) {
  setColor(run, 11, 7);
  printAt(run, kHintRow, 22, cp("> F 4 <  =  Kennwort sichtbar"));
  showVisibility(run);
  setForeground(run, 15);
  printAt(run, kInputRow, 26, cp("Kennwort  : ") + std::string(kMaxPasswordLength, '_'));

  SecretText password;
  password.reserve(kSecretTextReserve);
  struct Secret {
    Keyboard& keyboard;
    // Tied to the scope, so that secret mode ends on an exception too.
    explicit Secret(Keyboard& k) : keyboard(k) { keyboard.setSecret(true); }
    ~Secret() { keyboard.setSecret(false); }
  } secret(*run.platform.keyboard);
  // A core dump from now on could hold the key built from this password.
  forbidCoreDumps();
  for (;;) {
    Key k = waitTextKey(run);
    int n = static_cast<int>(password.size());
    if (k == key::enter()) {
      // One to three characters keep the dialog open; Enter on an empty field leaves it without a
      // password.
      if (n == 0 || n >= kMinPasswordLength) break;
      continue;
    }
    if (key::functionNumber(k) == 4) {
      run.passwordVisible = !run.passwordVisible;
      beep(run);
      // Only the characters still to come follow the flag: those on
      // screen stay as they were drawn.
      showVisibility(run);
      continue;
    }
    if (!k.isCharacter()) continue;
    // Raised before the test, as takesCharacter accepts capitals only.
    char c = upperAscii(k.character());
    if (c == key::kBackspace) {
      if (n > 0) password.pop_back();
      setForeground(run, 15);
      // The size after pop_back is the place of the removed character: going from 5 to 4 clears
      // column 42. With nothing typed the first underscore is just drawn again.
      printAt(run, kInputRow, kFirstCharCol + static_cast<int>(password.size()), "_");
    } else if (takesCharacter(c) && n < kMaxPasswordLength) {
      setForeground(run, 5);
      printAt(run, kInputRow, kFirstCharCol + n, std::string(1, run.passwordVisible ? c : '*'));
      password.push_back(c);
    }
  }
  if (password.size() < static_cast<size_t>(kMinPasswordLength)) password.clear();
  return password;
}

}  // namespace ksd
