// The floor for a load and save: reads a file line by line into memory and
// writes it back as the program saves, with the same syncs: the new bytes
// into a temporary file that is synced, the old file kept under a second
// name (a hard link), the rename into place, the second name renamed to
// NAME.OLD, and the folder synced.
//   minimal_rw FILE               load and save
//   minimal_rw --file-sync FILE   load and save with the file's sync only
//                                 (the floor before the program's syncs)
//   minimal_rw --read FILE        the floor for a read: the lines into memory
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> readLines(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l + "\n");
  return lines;
}

bool syncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  return fd >= 0 && fsync(fd) == 0 && close(fd) == 0;
}

bool save(const std::string& path, const std::string& bytes, bool allSyncs) {
  const std::string temp = path + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      fsync(fd) != 0 || close(fd) != 0)
    return false;
  if (!allSyncs) return std::rename(temp.c_str(), path.c_str()) == 0;
  const std::string base = path.substr(0, path.size() - 4);
  const std::string kept = base + ".$OL", old = base + ".OLD";
  unlink(kept.c_str());
  return link(path.c_str(), kept.c_str()) == 0 && std::rename(temp.c_str(), path.c_str()) == 0 &&
         std::rename(kept.c_str(), old.c_str()) == 0 && syncFolderOf(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const bool read = argc == 3 && std::strcmp(argv[1], "--read") == 0;
  const bool fileSync = argc == 3 && std::strcmp(argv[1], "--file-sync") == 0;
  const char* path = argv[argc - 1];
  const std::vector<std::string> lines = readLines(path);
  std::string out;
  for (const std::string& l : lines) out += l;
  if (read) return out.empty() ? 1 : 0;
  return save(path, out, !fileSync) ? 0 : 1;
}
