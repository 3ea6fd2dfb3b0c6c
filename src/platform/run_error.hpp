#pragma once
#include <stdexcept>
#include <string>

namespace ksd {

// The classic run-time error numbers. Platform calls raise them as RunError;
// the error handler of the ui layer decides between retry, skip and the end.
namespace err {
inline constexpr int kOutOfMemory = 7;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kBadFileName = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;
inline constexpr int kFileExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileNumber = 64;
inline constexpr int kAccessDenied = 70;
inline constexpr int kDriveNotReady = 71;
inline constexpr int kMediaError = 72;
inline constexpr int kRenameAcrossDisk = 74;
inline constexpr int kPathAccess = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace err

class RunError : public std::runtime_error {
 public:
  RunError(int number, std::string position)
      : std::runtime_error("FEHLER Nr. " + std::to_string(number) + ", Position " + position),
        number_(number),
        position_(std::move(position)) {}
  int number() const { return number_; }
  const std::string& position() const { return position_; }

 private:
  int number_;
  std::string position_;
};

// A file larger than its reader takes (error 7, "the file is too large"):
// it is never read, and the message names it.
class FileTooLarge : public RunError {
 public:
  explicit FileTooLarge(const std::string& path) : RunError(err::kOutOfMemory, path) {}
  // The file's own name, without its folder.
  std::string fileName() const {
    const size_t cut = position().find_last_of("\\/:");
    return cut == std::string::npos ? position() : position().substr(cut + 1);
  }
};

// Thrown by a scripted keyboard when its keys are used up: the run ends at
// once, nothing is saved.
struct EndOfScript {};

}  // namespace ksd
