/*
 * Creates a uniquely named folder under the system's temporary directory, gives access to whole
 * files in it by name, and deletes it in the destructor.
 */
#include "testkit/platform/temp_dir.hpp"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ksd::test {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ksd-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable buffer that ends in a null
  // character.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() {
  if (path_.empty()) return;  // moved from
  // The overload with an error code reports a failed removal there; an exception leaving the
  // destructor would end the test program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary);
  out << bytes;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempDir::exists(const std::string& name) const {
  return std::filesystem::exists(file(name));
}

std::vector<std::string> TempDir::namesEndingIn(const std::string& suffix) const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    std::string name = entry.path().filename().string();
    if (name.size() >= suffix.size() && name.ends_with(suffix)) names.push_back(name);
  }
  // directory_iterator promises no order, so a comparison with a fixed list needs the sort.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace ksd::test
