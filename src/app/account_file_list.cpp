/*
 * Turns the *.KTO files of a directory into sorted upper-case names.
 */
#include "app/account_file_list.hpp"

#include <algorithm>

#include "platform/cp437.hpp"
#include "platform/run_error.hpp"

namespace ksd {

std::vector<std::string> findAccountFiles(Run& run, const std::string& directory) {
  std::vector<std::string> found;
  try {
    found = run.platform.files->findFiles(directory + "*.KTO");
  } catch (const RunError&) {
    return {};
  }
  // The cut comes before the sort, so it keeps the first names the search returned, not the
  // alphabetically first ones.
  if (found.size() > kMaxListedFiles) found.resize(kMaxListedFiles);
  for (std::string& name : found) {
    auto dot = name.rfind('.');
    name = cp437Upper(std::string_view(name).substr(0, dot));
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace ksd
