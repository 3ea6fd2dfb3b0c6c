#include "app/save_dialog.hpp"

#include <string>

#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "ui/file_name_rule.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr int kNameLength = 8;

// The typed name replaces currentFileName unless it is empty. It is only a
// name, so that the save can never write outside the data directory.
void askForNewName(Run& run) {
  for (;;) {
    setForeground(run, 14);
    printAt(run, 17, 25, cp("neuer Name (ohne .KTO)    ********"));
    setForeground(run, 10);
    std::string name(trimBlanks(lineInput(run, "", 17, 49, kNameLength)));
    if (name.empty()) return;
    if (isAcceptableFileName(name)) {
      run.state.currentFileName = cp437Upper(name);
      return;
    }
    beep(run);
  }
}

}  // namespace

SaveChoice saveDialog(Run& run) {
  showMessageBox(run, Box::SaveFile);
  for (;;) {
    const Key k = waitKey(run);
    if (k == key::esc()) {
      run.state.previewMode = true;
      return SaveChoice::Discard;
    }
    if (k == key::enter()) return SaveChoice::Plain;
    if (k == Key('C') || k == Key('c')) return SaveChoice::Coded;
    if (k == Key('N') || k == Key('n')) {
      askForNewName(run);
      return k == Key('N') ? SaveChoice::Coded : SaveChoice::Plain;
    }
  }
}

}  // namespace ksd
