// The floor for a load and save: reads a file line by line into memory and
// writes it back through a synced temporary file and a rename.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l + "\n");
  std::string out;
  for (const std::string& l : lines) out += l;
  const std::string temp = std::string(argv[1]) + ".tmp";
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || write(fd, out.data(), out.size()) != static_cast<ssize_t>(out.size()) ||
      fsync(fd) != 0 || close(fd) != 0)
    return 1;
  return std::rename(temp.c_str(), argv[1]) == 0 ? 0 : 1;
}
