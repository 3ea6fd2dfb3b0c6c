#include "store/account_file_lock.hpp"

#include "platform/run_error.hpp"

namespace ksd {

FileLock lockAccountFile(DosFiles& files, const std::string& dataDirectory,
                         const std::string& name) {
  try {
    const std::string base = dataDirectory + name;
    return FileLock::take(files.hostPath(base + ".LCK"), files.hostPath(base + ".KTO"));
  } catch (const RunError&) {
    return {};  // a drive that is not there: loading reports it
  }
}

}  // namespace ksd
