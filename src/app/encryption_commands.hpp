#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "store/strong_file.hpp"

namespace ksd {

struct EncryptionSetting {
  std::string codingText;
  StrongParameters parameters;  // the cost of a new key
  // Asks for a password on the terminal without echo; false without one.
  std::function<bool(const std::string& prompt, std::string& secret)> askSecret;
};

// `kassando encrypt FILE.KTO [--password-fd N]`: turns a plain or coded file
// into the strong form in place; `kassando decrypt FILE.KTO [--password-fd N]`
// turns a strong file into a plain one. Both go through the save of the
// program (NAME.OLD, the dated backup) under the file's lock. The passwords
// come from the descriptor, one a line (a coded file's first, then the new
// one), or from the terminal, where a new one is asked twice.
// 0 converted, 1 refused, 2 usage.
int encryptCommand(const std::vector<std::string>& args, const EncryptionSetting& setting,
                   std::ostream& out, std::ostream& err);
int decryptCommand(const std::vector<std::string>& args, const EncryptionSetting& setting,
                   std::ostream& out, std::ostream& err);

}  // namespace ksd
