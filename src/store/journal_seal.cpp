/*
 * Seals journal bytes in place, swapping buffers with the caller.
 */
#include "store/journal_seal.hpp"

namespace ksd {

void JournalSeal::sealWhole(std::string& bytes) {
  sealed_ = sealedHeader(*key_, SealedKind::Journal);
  appendSealedRecord(*key_, SealedKind::Journal, 0, bytes, sealed_);
  bytes.swap(sealed_);
}

void JournalSeal::sealStep(std::string& bytes) {
  sealed_.clear();
  // The whole journal is record 0, so after wholeWritten() the first step is record 1.
  appendSealedRecord(*key_, SealedKind::Journal, records_, bytes, sealed_);
  bytes.swap(sealed_);
}

OpenedRecords JournalSeal::open(std::string_view bytes) const {
  return openSealedRecords(*key_, SealedKind::Journal, bytes);
}

}  // namespace ksd
