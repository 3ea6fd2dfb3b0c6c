#pragma once
#include <optional>
#include <string>
#include <string_view>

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

// The complete bytes of an account file for the tables of a run: the header
// with headerDate, then plain lines, or coded lines when a key is given.
std::optional<AmountTooLarge> formatAccountFile(const RunState& state, std::string_view headerDate,
                                                const CodingKey* key, std::string& out,
                                                FileProgress* progress = nullptr);

}  // namespace ksd
