#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/account.hpp"
#include "model/budgets.hpp"
#include "model/printer_profile.hpp"

namespace ksd {

// The values of one run, shared by every screen. Created per run and passed
// by reference; nothing of it survives into the next run.
struct RunState {
  std::string workingDate;  // tt.mm.jj
  int32_t workingDateNumber = 0;
  bool previewMode = false;
  // The preview is there because the file's lock could not be taken (not
  // one asked for): leaving it says that nothing is saved.
  bool previewOfLockedFile = false;
  std::string lastAccessDate;
  int accountCountSetting = 3;
  int slotLimit = 2550;
  int64_t bookingCapacityEstimate = 0;
  int lastAccountIndex = 0;
  int amountScale = 100;
  // The mask amounts are shown in, from amountScale: two decimals or none.
  std::string_view amountFormat() const { return amountScale == 1 ? "##########" : "#######.##"; }
  std::string dataDirectory;  // ends in a backslash
  std::string mainDirectory;
  int defaultAccountCount = 3;
  std::string currentFileName;
  // The account file as it was on disk when it was opened (its name, size
  // and checksum; existed false for a new file), so that a save never
  // replaces a file that another program or machine changed meanwhile.
  struct OpenedFile {
    std::string name;
    bool existed = false;
    uint64_t size = 0;
    uint64_t checksum = 0;
  } openedFile;
  std::string codingText;  // mixed into every coding key; never shown or logged
  // A coded save writes the strong form, its key derived at this cost
  // (Argon2id passes and memory); off, it writes the classic coding.
  struct StrongEncryption {
    bool on = false;
    uint32_t passes = 3;
    uint32_t memoryKiB = 256 * 1024;
  } strongEncryption;
  std::array<int, 16> colorTable{};
  std::array<int, 12> monthLengths{};
  std::array<std::string, 12> monthNames;
  PrinterProfile printer;

  std::vector<Account> accounts;  // 0..accountCountSetting-1
  // Kept beside the account file (NAME.BUD), saved with it when changed.
  BudgetBook budgets;

  // Counts the changes to what a save writes: entries, counts, account
  // names, key texts. Every operation that changes them calls noteChange
  // before the next key wait, so that whoever keeps a copy (the session
  // journal) knows by one comparison whether it is still current, and by
  // Account::changedAt which accounts are not, and by Account::changedSlots
  // what of them. noteChange(account) counts the whole account as changed;
  // with slots, only slots fromSlot..toSlot changed (a standing slot stands
  // for the standing list), besides the account line and the carry-forward.
  uint64_t changeCount = 0;
  void noteChange(int account);
  void noteChange(int account, int fromSlot, int toSlot);
  // The first `lines` ledger lines went into the carry-forward; the others
  // moved up by as many slots.
  void noteFold(int account, int lines);
  // `lines` lines came back to the front of the ledger; the others moved
  // down by as many slots.
  void noteUnfold(int account, int lines);

  // Dimensions the tables once for the run.
  void dimensionTables();
  Account& account(int i) { return accounts[static_cast<size_t>(i)]; }
  const Account& account(int i) const { return accounts[static_cast<size_t>(i)]; }
};

// The standard colour table, month lengths and German month names.
std::array<int, 16> standardColorTable();
std::array<int, 12> standardMonthLengths();
std::array<std::string, 12> standardMonthNames();  // code page 437

}  // namespace ksd
