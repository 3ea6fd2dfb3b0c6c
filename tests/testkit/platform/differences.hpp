#pragma once
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "platform/text_screen.hpp"
#include "testkit/platform/temp_dir.hpp"

namespace ksd::test {

// Each tells where two values differ, "" where they do not, so that
// EXPECT_EQ(difference(got, want), "") names the difference on a failure
// without printing megabytes of file.

// The sizes and the first byte that differs.
std::string byteDifference(std::string_view got, std::string_view want);
// "" where `got` is one of the versions, else how it differs from each.
std::string versionDifference(std::string_view got,
                              std::initializer_list<std::string_view> versions);

// The files of a folder by name, with their bytes; a subfolder as "NAME/"
// without its contents.
using FolderContents = std::map<std::string, std::string>;
FolderContents folderContents(const TempDir& dir);
// The files that came, went or changed.
std::string folderDifference(const FolderContents& got, const FolderContents& want);

// The first cell (row and column from 1) that differs.
std::string pageDifference(const Page& got, const Page& want);

}  // namespace ksd::test
