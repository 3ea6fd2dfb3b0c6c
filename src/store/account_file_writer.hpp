#pragma once
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "model/run_state.hpp"
#include "store/file_progress.hpp"
#include "store/password_coding.hpp"

namespace ksd {

// A slot whose amount the file's field cannot carry; the file is not
// written rather than wrapped.
struct AmountTooLarge {
  int account = 0;
  int slot = 0;
};

// What formatting the tables came to: the file's bytes, or the first slot
// that keeps them from being written.
class FormattedFile {
 public:
  explicit FormattedFile(std::string bytes) : content_(std::move(bytes)) {}
  explicit FormattedFile(AmountTooLarge tooLarge) : content_(tooLarge) {}

  bool written() const { return std::holds_alternative<std::string>(content_); }
  // Only when written().
  const std::string& bytes() const& { return std::get<std::string>(content_); }
  std::string bytes() && { return std::move(std::get<std::string>(content_)); }
  // Only when not written().
  const AmountTooLarge& tooLarge() const { return std::get<AmountTooLarge>(content_); }

 private:
  std::variant<std::string, AmountTooLarge> content_;
};

// The complete bytes of an account file for the tables of a run: the header
// with headerDate, then plain lines, or coded lines when a key is given. The
// bytes are written into `buffer`: a caller that formats again and again
// hands back the bytes of the last time and saves growing a new string.
FormattedFile formatAccountFile(const RunState& state, std::string_view headerDate,
                                const CodingKey* key, FileProgress* progress = nullptr,
                                std::string buffer = {});
// The same for some accounts of a run, written as the accounts 0.. of a file
// of their own (a journal step), without copying them; without their key
// texts when keyTexts is false (a reader then leaves them empty).
FormattedFile formatAccounts(std::span<const Account* const> accounts, int amountScale,
                             std::string_view headerDate, const CodingKey* key, bool keyTexts,
                             FileProgress* progress = nullptr, std::string buffer = {});

}  // namespace ksd
