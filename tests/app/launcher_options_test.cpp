#include "app/launcher_options.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ksd {
namespace {

const std::map<std::string, std::string> kHome = {{"HOME", "/home/anna"}};

std::string errorOf(const std::vector<std::string>& args) {
  try {
    parseLauncherOptions(args, kHome);
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "";
}

TEST(LauncherOptions, OptionsWithoutValueMatchExactly) {
  EXPECT_TRUE(parseLauncherOptions({"--version"}, kHome).version);
  EXPECT_EQ(errorOf({"--versio"}), "unknown option --versio");
  EXPECT_EQ(errorOf({"--headles", "--today", "20.03.95"}), "unknown option --headles");
  EXPECT_EQ(errorOf({"--versio=1"}), "unknown option --versio=1");
  EXPECT_EQ(errorOf({"--today"}), "--today needs a value");
  EXPECT_EQ(parseLauncherOptions({"--data-dir", "--x"}, kHome).dataDir, "--x");
}

TEST(LauncherOptions, RelativeFoldersAreTakenFromTheCurrentDirectory) {
  LauncherOptions o = parseLauncherOptions(
      {"--main-dir", "ksd", "--data-dir", "Finanzen", "--drive", "D=../alt"}, kHome);
  resolveRelativeFolders(o, "/home/anna/work");
  EXPECT_EQ(o.mainDir, "/home/anna/work/ksd");
  EXPECT_EQ(o.dataDir, "/home/anna/work/Finanzen");
  EXPECT_EQ(o.drives.at('D'), "/home/anna/work/../alt");

  // DOS paths, absolute folders and the default stay.
  for (const char* dataDir : {"C:\\DATEN", "d:", "/srv/konten"}) {
    LauncherOptions kept = parseLauncherOptions({"--data-dir", dataDir}, kHome);
    resolveRelativeFolders(kept, "/home/anna/work");
    EXPECT_EQ(kept.dataDir, dataDir);
    EXPECT_EQ(kept.mainDir, "/home/anna/.local/share/kassando");
  }
}

}  // namespace
}  // namespace ksd
