/*
 * Checks how print format and paper size are chosen from arguments and environment, and which
 * combinations are refused. Each case goes through the launcher's normal parser, with raw output
 * on A4 as the result when nothing is set.
 */
#include <gtest/gtest.h>

#include "app/launcher_options.hpp"

namespace ksd {
namespace {

using Environment = std::map<std::string, std::string>;

TEST(PrintFormatOption, FromTheCommandLineOrTheEnvironment) {
  // The last two fields are the expected result. The raw case with a device printer is the
  // counterpart to the refusal below: the device is ruled out only together with pdf.
  struct Case {
    std::vector<std::string> args;
    Environment env;
    PrintFormat format;
    PaperSize paper;
  } cases[] = {
      {{}, {}, PrintFormat::Raw, PaperSize::A4},
      {{"--print-format", "pdf"}, {}, PrintFormat::Pdf, PaperSize::A4},
      {{"--print-format=pdf", "--paper=letter"}, {}, PrintFormat::Pdf, PaperSize::Letter},
      {{},
       {{"KASSANDO_PRINT_FORMAT", "pdf"}, {"KASSANDO_PAPER", "letter"}},
       PrintFormat::Pdf,
       PaperSize::Letter},
      {{"--print-format", "raw"},
       {{"KASSANDO_PRINT_FORMAT", "pdf"}},
       PrintFormat::Raw,
       PaperSize::A4},
      {{"--print-format", "raw", "--printer", "dev:/dev/lp0"}, {}, PrintFormat::Raw, PaperSize::A4},
  };
  for (const Case& c : cases) {
    Environment env = c.env;
    // The cases leave HOME out, so it is added to a copy of each environment.
    env["HOME"] = "/home/test";
    const LauncherOptions o = parseLauncherOptions(c.args, env);
    EXPECT_EQ(o.printFormat, c.format) << testing::PrintToString(c.args);
    EXPECT_EQ(o.paper, c.paper) << testing::PrintToString(c.args);
  }
}

TEST(PrintFormatOption, UnknownValuesAndADeviceForPdfAreRefused) {
  const Environment home = {{"HOME", "/home/test"}};
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--print-format", "ps"},
           {"--paper", "a5"},
           {"--print-format", "pdf", "--printer", "dev:/dev/usb/lp0"},
       })
    EXPECT_THROW(parseLauncherOptions(args, home), std::invalid_argument)
        << testing::PrintToString(args);
  Environment env = home;
  env["KASSANDO_PRINT_FORMAT"] = "pdf";
  env["KASSANDO_PRINTER"] = "dev:/dev/usb/lp0";
  // The same clash must be found when both settings come from the environment and the command line
  // is empty.
  EXPECT_THROW(parseLauncherOptions({}, env), std::invalid_argument);
}

}  // namespace
}  // namespace ksd
