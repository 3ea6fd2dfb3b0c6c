#pragma once
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace ksd::test {

// The bytes of a file of tests/data.
inline std::string fixture(const std::string& name) {
  const std::string path = std::string(KSD_TEST_DATA) + "/" + name;
  std::ifstream in(path, std::ios::binary);
  // A missing fixture must fail the test, not pass for an empty file.
  if (!in) throw std::runtime_error("no test fixture " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace ksd::test
