#pragma once
#include <cstddef>
#include <string_view>

// The layout of an account file (*.KTO), shared by the reader and the writer.
//
// Plain file, every line ending in CR LF, texts in code page 437:
//   "tt.mm.jj*",lastAccountIndex,checkValue              header
//   per account:
//     "********************"                             separator
//     "name"," 100",lastSlot,standingCount               decimals flag " 100" or " 1"
//     "date","text","key",amount                         slots 1..standingCount, 50..lastSlot
//     (slot 50, the carry-forward, always carries the fixed text and an empty key)
//   per account, 26 lines "keyText"                      key texts A..Z
//
// Coded file: the header as above (checkValue > 0), then one quoted item per
// line holding the coded text of
//   name~ 100~ lastSlot~ standingCount                   (no separator line)
//   date~text~key~ amount                                (blank before non-negative numbers)
//   keyText
//
// Our own addition for coded items: coding can produce CR and LF, which a
// line cannot carry. Such a byte is written as NUL followed by the caret
// letter ('M' for CR, 'J' for LF). Coding never yields NUL, so this form
// cannot occur in files written without it, and a file without CR or LF
// in its coded text is written exactly as before.
//
// An empty account (lastSlot 0) whose carry-forward amount is not 0, or that
// holds standing entries, is written with lastSlot 50 so that the
// carry-forward line keeps the amount; the reader turns lastSlot 50 back into
// 0 and keeps slot 50.

namespace ksd::kto {

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr char kQuote = '"';
inline constexpr char kItemSeparator = ',';
inline constexpr char kFieldSeparator = '~';

inline constexpr std::string_view kSeparatorLine = "********************";
static_assert(kSeparatorLine.size() == 20);

// "--- Ü B E R T R A G ---" in code page 437 (Ü is 0x9A).
inline constexpr std::string_view kCarryForwardText = "--- \x9A B E R T R A G ---";
static_assert(kCarryForwardText.size() == 23);

inline constexpr std::string_view kDecimalsFlag100 = " 100";
inline constexpr std::string_view kDecimalsFlag1 = " 1";

// The last character of the header's date item: where the carry-forward
// stood in the layout that wrote the file.
inline constexpr char kLayoutMarkCurrent = '*';
inline constexpr char kLayoutMark40 = '+';
inline constexpr int kLayoutSlotCurrent = 50;
inline constexpr int kLayoutSlot40 = 40;
inline constexpr int kLayoutSlot20 = 20;

inline constexpr std::size_t kDateLength = 8;
inline constexpr std::size_t kHeaderDateItemLength = kDateLength + 1;

// Escape of CR and LF inside coded items.
inline constexpr char kCodedEscape = '\0';
inline constexpr char kEscapedCr = 'M';
inline constexpr char kEscapedLf = 'J';

// Limits that mark a file as damaged when exceeded. The program itself
// writes far shorter items; these only keep hostile files bounded.
inline constexpr std::size_t kMaxNameLength = 50;
inline constexpr std::size_t kMaxKeyLength = 8;
inline constexpr std::size_t kMaxTextLength = 255;
inline constexpr std::size_t kMaxCodedLine = 2 * (kMaxTextLength + 64);
inline constexpr int kMaxLastAccountIndex = 9;
inline constexpr int kMaxFieldValue16 = 32767;

inline constexpr int kKeyTextsPerAccount = 26;

}  // namespace ksd::kto
