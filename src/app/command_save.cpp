#include "app/command_save.hpp"

#include <optional>

#include "app/command_file.hpp"
#include "platform/dos_files.hpp"
#include "platform/run_error.hpp"
#include "store/account_file_lock.hpp"
#include "store/save_account_file.hpp"

namespace ksd {

FileLock lockFileForCommand(const std::string& path, DosFiles& files) {
  const CommandFileName f = commandFileName(path);
  return lockAccountFile(files, f.folder, f.name);
}

std::string lockRefusal(const FileLock& lock, const std::string& path,
                        const std::string& consequence) {
  if (lock.heldByOther())
    return path + " ist in einer Sitzung oder einem anderen Befehl offen (Prozess " +
           std::to_string(lock.holder().pid) + " auf " + lock.holder().host +
           "); erst dort schließen";
  if (!lock.held())
    return path + ": die Sperrdatei ist nicht nutzbar (" + lockProblemWords(lock.problem()) + ")" +
           consequence;
  return {};
}

CommandSave saveFileForCommand(const std::string& path, const RunState& state,
                               const std::string& password, const StrongKey* strongKey,
                               DosFiles& files) {
  std::optional<CodingKey> key;
  if (!password.empty() && !strongKey)
    key = buildCodingKey(password, state.codingText, state.workingDate);
  const CommandFileName f = commandFileName(path);
  std::string stepError;
  const SaveStep step = [&](const std::function<void()>& call) {
    try {
      call();
      return true;
    } catch (const RunError& e) {
      stepError = e.what();
      return false;
    }
  };
  const SaveOutcome saved =
      writeAccountFile(files, state, f.name, key ? &*key : nullptr, step, nullptr, strongKey);
  auto refused = [](std::string reason) { return CommandSave{false, std::move(reason), {}}; };
  switch (saved.result) {
    case SaveResult::TooLarge:
      return refused("Konto " + std::to_string(saved.tooLarge.account + 1) + " Nr. " +
                     std::to_string(saved.tooLarge.slot - kCarryForwardSlot) +
                     ": Betrag zu groß für die Datei");
    case SaveResult::NoReadBack:
      return refused("die codierte Datei wäre nicht lesbar");
    case SaveResult::ChangedOnDisk:
      return refused(path + " wurde inzwischen geändert und wird nicht ersetzt");
    case SaveResult::NotReplaced:
      return refused("nicht gesichert: " + stepError);
    case SaveResult::Saved:
      break;
  }
  CommandSave done{true, {}, {}};
  if (saved.backupError)
    done.warning = "Kopie der vorigen Fassung in backup/ nicht geschrieben (FEHLER Nr. " +
                   std::to_string(*saved.backupError) + ")";
  if (saved.sealError)
    done.warning =
        "ältere Fassungen nicht versiegelt (FEHLER Nr. " + std::to_string(*saved.sealError) + ")";
  else if (saved.earlierLeftCoded > 0)
    done.warning = std::to_string(saved.earlierLeftCoded) +
                   " ältere Fassung(en) bleiben in der klassischen Codierung";
  return done;
}

}  // namespace ksd
