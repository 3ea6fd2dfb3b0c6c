#pragma once
#include <string>
#include <vector>

#include "ui/run.hpp"

namespace ksd {

// The account files of a directory as the file selection lists them: the
// first 15 that the directory search returns, names without ".KTO" in upper
// case, sorted. A directory that cannot be searched (missing, a bad path,
// wildcards in it) holds no account files.
std::vector<std::string> findAccountFiles(Run& run, const std::string& directory);

inline constexpr size_t kMaxListedFiles = 15;

}  // namespace ksd
