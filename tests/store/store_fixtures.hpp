#pragma once
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "model/run_state.hpp"

namespace ksd::test {

inline std::string fixture(const std::string& name) {
  const std::string path = std::string(KSD_TEST_DATA) + "/" + name;
  std::ifstream in(path, std::ios::binary);
  // A missing fixture must fail the test, not pass for an empty file.
  if (!in) throw std::runtime_error("no test fixture " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Empty tables of a run with the test kit's coding text.
inline RunState freshState(int accounts = 3, const std::string& workingDate = "20.03.95") {
  RunState s;
  s.accountCountSetting = accounts;
  s.codingText = "TESTCODINGTXT";
  s.workingDate = workingDate;
  s.dimensionTables();
  return s;
}

}  // namespace ksd::test
