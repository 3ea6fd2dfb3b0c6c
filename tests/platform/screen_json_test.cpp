/*
 * Checks the JSON line made from a recorded text screen: the cursor, the rows as UTF-8, and
 * colours and blinking as one digit per cell. The same screen is shown to a RecordingDisplay for a
 * key and then for a pause, and screenJson is applied to the last record each time.
 */
#include <gtest/gtest.h>

#include "platform/cp437.hpp"
#include "platform/headless/recording_display.hpp"

namespace ksd {
namespace {

// The JSON array `name` of a screens line, as text.
std::string field(const std::string& json, const std::string& name) {
  auto start = json.find("\"" + name + "\":");
  if (start == std::string::npos) return {};
  start += name.size() + 3;
  // The cursor array holds numbers and ends at the first bracket. The others hold strings, so only
  // a quote before the bracket ends them.
  auto end = json.find(name == "cursor" ? "]" : "\"]", start);
  return json.substr(start, end - start + (name == "cursor" ? 1 : 2));
}

TEST(ScreenJson, SmallPage) {
  TextScreen screen;
  screen.setColors(14, 1, false);
  screen.printAt(1, 1, cp("╔\"\\ä"));
  screen.setColors(12, 0, true);
  screen.printAt(2, 79, "\x01!");
  screen.locate(3, 7);
  RecordingDisplay display;
  display.showForKey(screen);
  std::string json = screenJson(display.last());

  EXPECT_EQ(json.rfind("{\"n\":1,\"mode\":\"text\",\"cursor\":[3,7],", 0), 0u) << json;
  std::string blanks78(78, ' ');
  std::string text = field(json, "text");
  EXPECT_EQ(text.rfind("[\"╔\\\"\\\\ä" + std::string(76, ' ') + "\",\"" + blanks78 + "☺!\",", 0),
            0u)
      << text;
  // Colours are hexadecimal digits: the four printed cells give e for 14, the fifth has the
  // default 7.
  EXPECT_EQ(field(json, "fg").substr(0, 7), "[\"eeee7");
  EXPECT_EQ(field(json, "bg").substr(0, 7), "[\"11110");
  std::string blink = field(json, "blink");
  EXPECT_NE(blink.find("\"" + std::string(78, '0') + "11\""), std::string::npos) << blink;
  EXPECT_EQ(json.find("pause"), std::string::npos);
  EXPECT_EQ(json.back(), '}');

  screen.setColors(7, 0, false);
  display.showForPause(screen, 2);
  EXPECT_NE(screenJson(display.last()).find(",\"pause\":2}"), std::string::npos);
  EXPECT_EQ(display.last().number, 2);
}

}  // namespace
}  // namespace ksd
