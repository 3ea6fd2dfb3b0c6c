#include "platform/dos_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/cp437.hpp"
#include "platform/run_error.hpp"

namespace ksd {
namespace {

// Several host errors share one program error, and callers branch on the result:
// createTemporaryFor tries another name only on kFileExists.
int errorFromErrno(int e) {
  switch (e) {
    case ENOENT:
      return err::kFileNotFound;
    case EEXIST:
    // What open gives for a symbolic link under O_NOFOLLOW, so a link at the name counts as a name
    // already taken.
    case ELOOP:
      return err::kFileExists;
    case ENOTDIR:
      return err::kPathNotFound;
    case ENOSPC:
    case EDQUOT:
      return err::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
      return err::kAccessDenied;
    case ENAMETOOLONG:
    case EINVAL:
      return err::kBadFileName;
    case EXDEV:
      return err::kRenameAcrossDisk;
    case EIO:
      return err::kMediaError;
    default:
      return err::kDeviceIo;
  }
}

[[noreturn]] void fail(int e, const std::string& what) {
  throw RunError(errorFromErrno(e), what);
}

// A file that cannot be made or renamed because its folder is gone: a
// pulled stick or an unmounted share, which the user can put back, so the
// retryable "drive not ready" rather than "file not found".
[[noreturn]] void failInFolder(int e, const std::string& hostPath, const std::string& what) {
  if (e == ENOENT) {
    auto slash = hostPath.find_last_of('/');
    struct stat st;
    // For "/a/b" the folder is "/a"; for "/b" the slash is at 0 and the folder is the root, where
    // substr would give an empty string.
    const std::string folder = slash == 0 ? "/" : hostPath.substr(0, slash);
    if (slash != std::string::npos && (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
      throw RunError(err::kDriveNotReady, what);
  }
  // The folder is there, so ENOENT concerns the file itself, such as a missing source of a rename.
  fail(e, what);
}

// Compares byte by byte, so in the C locale only ASCII letters fold; the UTF-8 bytes of an umlaut
// must be equal.
bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The entry of `folder` whose name equals `name` ignoring case, else `name`.
std::string matchEntry(const std::string& folder, const std::string& name) {
  std::string exact = folder + "/" + name;
  struct stat st;
  // The exact spelling wins over one that differs in case. lstat makes a link count even when its
  // target is gone.
  if (::lstat(exact.c_str(), &st) == 0) return name;
  DIR* d = ::opendir(folder.c_str());
  // An unreadable folder is no error here; the operation that uses the path reports it.
  if (!d) return name;
  std::string found = name;
  while (dirent* e = ::readdir(d)) {
    if (equalNoCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// Owns the descriptor. The destructor closes it but drops any error, so a writer that must know
// its data was accepted calls close() itself.
class HostOutputFile : public OutputFile {
 public:
  HostOutputFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~HostOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  void write(std::string_view bytes) override {
    // write may take fewer bytes than offered: of 100 bytes it may take 60, and the next round
    // offers the other 40.
    while (!bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        fail(errno, "write " + path_);
      }
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }
  void sync() override {
    if (::fsync(fd_) != 0) fail(errno, "sync " + path_);
  }
  void close() override {
    int fd = fd_;
    // Cleared before the close, so that neither a second close() nor the destructor closes a
    // number that may by then belong to another file.
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0) fail(errno, "close " + path_);
  }

 private:
  int fd_;
  std::string path_;
};

}  // namespace

bool matchesPattern(std::string_view p, std::string_view n) {
  // Iterative wildcard match with one backtrack point.
  size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
  // A mismatch after a star lets the star swallow one more character and retries. "*.KTO" against
  // "A.B.KTO" first tries its dot at index 1, fails on B against K, and succeeds with the dot at
  // index 3.
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || std::toupper(static_cast<unsigned char>(p[pi])) ==
                                              std::toupper(static_cast<unsigned char>(n[ni])))) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ni;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

HostDosFiles::HostDosFiles(std::string mainDirectory, std::map<char, std::string> drives)
    : mainDirectory_(std::move(mainDirectory)), drives_(std::move(drives)) {
  // hostPath looks up C for paths that begin with a backslash, so the entry must exist.
  if (!drives_.count('C')) drives_['C'] = mainDirectory_;
}

// Picks a starting folder from the prefix, then appends the components one at a time.
// "C:\DATEN\haus.kto" starts in the folder of C, skips the empty part before the first backslash,
// and takes DATEN and haus.kto in the spelling found on disk. Parts that do not exist keep the
// given spelling, so new files can be named too. A drive without a mapping raises kDriveNotReady.
std::string HostDosFiles::hostPath(const std::string& path) {
  std::string rest = path;
  std::string folder;
  if (!rest.empty() && rest[0] == '/') {
    folder = "/";
    rest = rest.substr(1);
  } else if (rest.size() >= 2 && rest[1] == ':' &&
             std::isalpha(static_cast<unsigned char>(rest[0]))) {
    char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    auto it = drives_.find(drive);
    if (it == drives_.end()) throw RunError(err::kDriveNotReady, "drive " + std::string(1, drive));
    folder = it->second;
    rest = rest.substr(2);
  } else if (!rest.empty() && rest[0] == '\\') {
    folder = drives_['C'];
  } else {
    folder = mainDirectory_;
  }
  // Walk the components, matching each against what exists.
  size_t i = 0;
  // The last part sets j to the size and so i to one past it, which ends the loop; an empty path
  // passes once and yields the folder.
  while (i <= rest.size()) {
    size_t j = rest.find_first_of("\\/", i);
    if (j == std::string::npos) j = rest.size();
    // Inside the program names are code page 437; on the host they are UTF-8,
    // so that ÜBER.DAT shows as such in every other program.
    std::string part = cp437ToUtf8(rest.substr(i, j - i));
    if (!part.empty() && part != ".") {
      if (part == "..") {
        auto slash = folder.find_last_of('/');
        // From "/a/b" this goes to "/a", from "/a" to "/", and at the root it stays there.
        folder = slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
      } else {
        std::string base = folder == "/" ? "" : folder;
        folder = base + "/" + matchEntry(folder, part);
      }
    }
    i = j + 1;
  }
  return folder;
}

std::vector<std::string> HostDosFiles::findFiles(const std::string& pattern) {
  auto cut = pattern.find_last_of("\\/:");
  std::string dir = cut == std::string::npos ? "" : pattern.substr(0, cut + 1);
  std::string mask = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
  std::string host = hostPath(dir.empty() ? "." : dir);
  std::vector<std::string> names;
  DIR* d = ::opendir(host.c_str());
  if (!d) fail(errno, "search " + pattern);
  while (dirent* e = ::readdir(d)) {
    std::string hostName = e->d_name;
    if (hostName == "." || hostName == "..") continue;
    // A control character has a glyph in the code page but is not the same
    // character there: such a name could be listed, never opened.
    if (std::any_of(hostName.begin(), hostName.end(),
                    [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
      continue;
    // A name without a code page 437 form cannot be opened by the program.
    std::string name = utf8ToCp437(hostName, '\0');
    if (name.find('\0') != std::string::npos || !matchesPattern(mask, name)) continue;
    struct stat st;
    if (::stat((host + "/" + hostName).c_str(), &st) == 0 && S_ISREG(st.st_mode))
      names.push_back(name);
  }
  ::closedir(d);
  return names;
}

// False for a folder as well as for a missing file, but an unmapped drive still throws from
// hostPath.
bool HostDosFiles::exists(const std::string& path) {
  struct stat st;
  return ::stat(hostPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HostDosFiles::isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(hostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<uint64_t> HostDosFiles::fileSize(const std::string& path) {
  struct stat st;
  if (::stat(hostPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

std::string HostDosFiles::readFile(const std::string& path, uint64_t maxBytes) {
  std::string data;
  readOpened(path, [&](int fd) { return readUpTo(fd, maxBytes, data); });
  return data;
}

void HostDosFiles::readFileInPieces(const std::string& path, uint64_t maxBytes,
                                    const std::function<void(std::string_view)>& piece) {
  readOpened(path, [&](int fd) { return readUpTo(fd, maxBytes, piece); });
}

void HostDosFiles::readOpened(const std::string& path, const std::function<ReadUpTo(int)>& read) {
  std::string host = hostPath(path);
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(errno, "open " + path);
  const ReadUpTo outcome = read(fd);
  const int e = errno;
  ::close(fd);
  if (outcome == ReadUpTo::TooLarge) throw FileTooLarge(path);
  if (outcome == ReadUpTo::Failed) fail(e, "read " + path);
}

namespace {

// The size of a regular file, which must not be more than maxBytes; 0 for
// anything else (a pipe), which is read to its end.
std::optional<uint64_t> sizeToRead(int fd, uint64_t maxBytes) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

// Reads what `fd` still holds, up to maxBytes more: each piece as read.
ReadUpTo readRest(int fd, uint64_t maxBytes, const std::function<void(std::string_view)>& piece) {
  char buf[65536];
  uint64_t total = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ReadUpTo::Failed;
    }
    if (n == 0) return ReadUpTo::Read;
    // A file that grows while it is read, or a pipe, is cut off here.
    total += static_cast<uint64_t>(n);
    if (total > maxBytes) return ReadUpTo::TooLarge;
    piece({buf, static_cast<size_t>(n)});
  }
}

}  // namespace

ReadUpTo readUpTo(int fd, uint64_t maxBytes, std::string& data) {
  data.clear();
  const std::optional<uint64_t> size = sizeToRead(fd, maxBytes);
  if (!size) return ReadUpTo::TooLarge;
  // The bytes the file holds go straight into the string, read as one; what
  // comes after them (a file that grows while it is read, a pipe) in pieces.
  data.resize(static_cast<size_t>(*size));
  size_t got = 0;
  while (got < data.size()) {
    const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ReadUpTo::Failed;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got < data.size()) {
    data.resize(got);  // the file got shorter
    return ReadUpTo::Read;
  }
  return readRest(fd, maxBytes - got, [&](std::string_view piece) { data.append(piece); });
}

ReadUpTo readUpTo(int fd, uint64_t maxBytes, const std::function<void(std::string_view)>& piece) {
  if (!sizeToRead(fd, maxBytes)) return ReadUpTo::TooLarge;
  return readRest(fd, maxBytes, piece);
}

std::unique_ptr<OutputFile> HostDosFiles::create(const std::string& path) {
  std::string host = hostPath(path);
  int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) fail(errno, "create " + path);
  return std::make_unique<HostOutputFile>(fd, path);
}

std::unique_ptr<OutputFile> HostDosFiles::createNew(const std::string& path, const FileMode& mode) {
  std::string host = hostPath(path);
  int fd =
      ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666 & mode.limit);
  if (fd < 0) failInFolder(errno, host, "create " + path);
  // The descriptor gets its owner before permissions() runs, which can throw and would otherwise
  // leave it open.
  auto file = std::make_unique<HostOutputFile>(fd, path);
  // open applied the umask, fchmod does not: for a `like` of 0664 under umask 022 the file starts
  // as 0644 and becomes 0664, or 0600 where the limit is 0600.
  if (auto bits = mode.like.empty() ? std::nullopt : permissions(mode.like)) {
    // A file system without permissions (a FAT stick) refuses; nothing to keep then.
    (void)::fchmod(fd, *bits & mode.limit);
  }
  return file;
}

std::unique_ptr<OutputFile> HostDosFiles::openToAppend(const std::string& path) {
  // Without O_CREAT a missing file raises kFileNotFound instead of being started anew.
  int fd = ::open(hostPath(path).c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) fail(errno, "append " + path);
  return std::make_unique<HostOutputFile>(fd, path);
}

void HostDosFiles::truncate(const std::string& path, uint64_t size) {
  // Like the append it undoes: never through a link planted at the name.
  int fd = ::open(hostPath(path).c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) fail(errno, "truncate " + path);
  const bool cut = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  const int e = errno;
  ::close(fd);
  if (!cut) fail(e, "truncate " + path);
}

std::optional<unsigned> HostDosFiles::permissions(const std::string& path) {
  struct stat st;
  if (::stat(hostPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // Drops the file type: 0100644 becomes 0644.
  return static_cast<unsigned>(st.st_mode) & 07777u;
}

std::optional<std::string> HostDosFiles::modifiedAt(const std::string& path) {
  struct stat st;
  if (::stat(hostPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  struct tm local;
  if (!::localtime_r(&st.st_mtim.tv_sec, &local)) return std::nullopt;
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string(stamp);
}

void HostDosFiles::makeFolder(const std::string& path) {
  // Makes one level only; a missing parent raises kFileNotFound.
  if (::mkdir(hostPath(path).c_str(), 0777) != 0 && errno != EEXIST) fail(errno, "mkdir " + path);
}

void HostDosFiles::remove(const std::string& path) {
  if (::unlink(hostPath(path).c_str()) != 0) fail(errno, "remove " + path);
}

void HostDosFiles::rename(const std::string& from, const std::string& to) {
  // Resolved by hostPath, so an existing target is replaced under its own spelling, whatever case
  // the caller used.
  const std::string target = hostPath(to);
  if (::rename(hostPath(from).c_str(), target.c_str()) != 0)
    failInFolder(errno, target, "rename " + from);
}

void HostDosFiles::syncFolderOf(const std::string& path) {
  std::string host = hostPath(path);
  auto slash = host.find_last_of('/');
  std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : host.substr(0, slash));
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) failInFolder(errno, host, "sync folder " + path);
  int rc = ::fsync(fd);
  int e = errno;
  ::close(fd);
  // EINVAL means the file system cannot sync a folder, which is no failure of the rename.
  if (rc != 0 && e != EINVAL) fail(e, "sync folder " + path);
}

std::optional<std::string> DosFiles::linkTarget(const std::string& path) {
  const std::string host = hostPath(path);
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
  char* resolved = ::realpath(host.c_str(), nullptr);
  if (!resolved) return std::nullopt;
  const std::string target = resolved;
  std::free(resolved);
  if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string dos = utf8ToCp437(target, '\0');
  if (dos.find_first_of(std::string_view("\0\\", 2)) != std::string::npos) return std::nullopt;
  return dos;
}

bool DosFiles::isOwnFolder(const std::string& path) {
  struct stat st;
  return ::lstat(hostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == ::geteuid();
}

FileLock DosFiles::takeLock(const std::string& lockPath, const std::string& like) {
  return FileLock::take(hostPath(lockPath), hostPath(like));
}

void DosFiles::renameToNew(const std::string& from, const std::string& to) {
  // Tested, then taken: a name taken between the two is replaced.
  if (exists(to)) throw RunError(err::kFileExists, "rename to " + to);
  rename(from, to);
}

void HostDosFiles::renameToNew(const std::string& from, const std::string& to) {
  // A second name fails where the name is taken; then the first one goes.
  const std::string source = hostPath(from), target = hostPath(to);
  if (::link(source.c_str(), target.c_str()) == 0) {
    ::unlink(source.c_str());
    return;
  }
  if (errno == EEXIST) throw RunError(err::kFileExists, "rename to " + to);
  if (errno != EPERM && errno != ENOTSUP && errno != EXDEV) fail(errno, "rename " + from);
  DosFiles::renameToNew(from, to);  // a file system without hard links
}

DosFiles& hostPathFiles() {
  static HostPathFiles files;
  return files;
}

void DosFiles::duplicate(const std::string& from, const std::string& to) {
  // Through a temporary file, so that `to` is never a part of the copy.
  writeFileAtomically(*this, to, readFile(from), FileMode{from});
}

void HostDosFiles::duplicate(const std::string& from, const std::string& to) {
  // A second name for data already on the disk costs no copy and no sync.
  const std::string source = hostPath(from), target = hostPath(to);
  ::unlink(target.c_str());
  // link refuses a name that is taken, which is why the old `to` is unlinked first.
  if (::link(source.c_str(), target.c_str()) == 0) return;
  if (errno == ENOENT) fail(errno, "duplicate " + from);
  DosFiles::duplicate(from, to);  // a file system without hard links
}

std::string temporaryNameFor(const std::string& target, int attempt) {
  std::string name = target + "." + std::to_string(::getpid());
  // The first attempt has no count; attempt 2 gives HAUS.KTO.4711-2.$$$.
  if (attempt > 0) name += "-" + std::to_string(attempt);
  return name + ".$$$";
}

std::unique_ptr<OutputFile> createTemporaryFor(DosFiles& files, const std::string& target,
                                               const FileMode& mode, std::string& path) {
  // A name of this process can be left by an earlier one with the same id.
  constexpr int kAttempts = 16;
  for (int attempt = 0;; ++attempt) {
    const std::string name = temporaryNameFor(target, attempt);
    try {
      auto file = files.createNew(name, mode);
      path = name;  // only a file of our own is ever removed again
      return file;
    } catch (const RunError& e) {
      // Only a taken name is worth another try. Attempts 0 to 15 are made, and the last one's
      // error goes to the caller, as does any other error at once.
      if (e.number() != err::kFileExists || attempt + 1 == kAttempts) throw;
    }
  }
}

PendingFile::PendingFile(DosFiles& files, std::string target, const FileMode& mode)
    : files_(files), target_(std::move(target)) {
  // temp_ is set only once the file exists; if creation throws, the destructor does not run and
  // there is nothing to remove.
  out_ = createTemporaryFor(files_, target_, mode, temp_);
}

PendingFile::~PendingFile() {
  // Closes the file before its name is removed.
  out_.reset();
  try {
    if (!temp_.empty() && files_.exists(temp_)) files_.remove(temp_);
  } catch (...) {
    // The error that ended the writing is the one to tell.
  }
}

void PendingFile::finish(Durability durability) {
  // Lets putInPlace follow an earlier finish() without syncing or closing twice.
  if (!out_) return;
  if (durability == Durability::Synced) out_->sync();
  out_->close();
  out_.reset();
}

void PendingFile::putInPlace(Durability durability) {
  finish(durability);
  files_.rename(temp_, target_);
  // The name is no longer ours to remove. If the folder sync below fails, the target has already
  // been replaced.
  temp_.clear();
  if (durability == Durability::Synced) files_.syncFolderOf(target_);
}

void writeFileAtomically(DosFiles& files, const std::string& path, std::string_view bytes,
                         std::optional<FileMode> mode, Durability durability) {
  // If writing or renaming throws, this object's destructor removes the temporary file and the old
  // target stays as it was.
  PendingFile file(files, path, mode ? *mode : FileMode{path});
  file.write(bytes);
  file.putInPlace(durability);
}

}  // namespace ksd
