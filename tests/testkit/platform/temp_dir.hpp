#pragma once
#include <string>
#include <utility>
#include <vector>

namespace ksd::test {

// A fresh temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  // One owner: a copy would remove the folder a second time, under the
  // other's feet.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  TempDir(TempDir&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  TempDir& operator=(TempDir&&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // The names in the folder (no subfolders) that end in `suffix`, sorted.
  std::vector<std::string> namesEndingIn(const std::string& suffix) const;

 private:
  std::string path_;
};

}  // namespace ksd::test
