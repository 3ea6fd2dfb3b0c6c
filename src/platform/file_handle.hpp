#pragma once
#include <cstdio>
#include <memory>

namespace ksd {

// An open C stream with one owner: moved, never copied, closed at its end.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace ksd
