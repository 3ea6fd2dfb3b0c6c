#pragma once
// The built program as a child process, for tests that need real processes
// (two sessions, a second user, signals).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#ifdef KSD_PROGRAM
namespace ksd::test {

inline std::string readAll(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

// The built program as a child process, as `uid`, its standard error in
// `errPath`.
inline pid_t start(const std::vector<std::string>& args, const std::string& errPath,
                   uid_t uid = 0) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::dup2(err, 2);
    ::close(err);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    if (uid != 0 && (::setgid(uid) != 0 || ::setuid(uid) != 0)) _exit(126);
    std::vector<char*> argv{const_cast<char*>(KSD_PROGRAM)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(KSD_PROGRAM, argv.data());
    _exit(127);
  }
  return pid;
}

inline int finish(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace ksd::test
#endif
