/*
 * Turns the comparison of byte strings, folder listings and screen pages into text for a failing
 * check. byteDifference does the basic work: versionDifference runs it against several candidates,
 * and folderDifference runs it on files that both sides have under the same name. folderContents
 * reads a folder into the map that folderDifference takes.
 */
#include "testkit/platform/differences.hpp"

#include <algorithm>
#include <filesystem>

namespace ksd::test {

std::string byteDifference(std::string_view got, std::string_view want) {
  const auto [at, _] = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
  // Where one string is the start of the other, mismatch stops at the shorter end, so the sizes
  // must agree as well. "ab" against "abc" gives "2 bytes, expected 3, first difference at byte
  // 2", counted from 0.
  if (at == got.end() && got.size() == want.size()) return "";
  return std::to_string(got.size()) + " bytes, expected " + std::to_string(want.size()) +
         ", first difference at byte " + std::to_string(at - got.begin());
}

std::string versionDifference(std::string_view got,
                              std::initializer_list<std::string_view> versions) {
  std::string out;
  for (std::string_view want : versions) {
    const std::string d = byteDifference(got, want);
    if (d.empty()) return "";
    out += (out.empty() ? "none of the versions: " : " / ") + d;
  }
  return out;
}

FolderContents folderContents(const TempDir& dir) {
  FolderContents files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    // The slash is part of the map key, so a folder replaced by a file of the same name shows as
    // one name gone and another new.
    if (entry.is_directory())
      files[name + "/"] = "";
    else
      files[name] = dir.read(name);
  }
  return files;
}

std::string folderDifference(const FolderContents& got, const FolderContents& want) {
  std::string out;
  auto note = [&](const std::string& text) { out += (out.empty() ? "" : "; ") + text; };
  for (const auto& [name, bytes] : got) {
    auto expected = want.find(name);
    if (expected == want.end())
      note(name + " is new");
    else if (std::string d = byteDifference(bytes, expected->second); !d.empty())
      note(name + " changed: " + d);
  }
  // The loop above walks `got` and cannot meet a name that only `want` has.
  for (const auto& [name, bytes] : want)
    if (!got.contains(name)) note(name + " is gone");
  return out;
}

std::string pageDifference(const Page& got, const Page& want) {
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const Cell& g = got[static_cast<size_t>(r)][static_cast<size_t>(c)];
      const Cell& w = want[static_cast<size_t>(r)][static_cast<size_t>(c)];
      if (g == w) continue;
      auto cell = [](const Cell& x) {
        return "char " + std::to_string(x.ch) + " colour " + std::to_string(x.fg) + "/" +
               std::to_string(x.bg) + (x.blink ? " blinking" : "");
      };
      return "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) + ": " + cell(g) +
             ", expected " + cell(w);
    }
  }
  return "";
}

}  // namespace ksd::test
