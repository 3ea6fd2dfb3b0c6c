#include "store/secret_memory.hpp"

#include <sodium.h>

#include "platform/run_error.hpp"

namespace ksd {

void* allocateSecret(std::size_t bytes) {
  if (sodium_init() < 0) throw RunError(err::kOutOfMemory, "secret memory");
  void* p = sodium_malloc(bytes);
  if (p == nullptr) throw RunError(err::kOutOfMemory, "secret memory");
  return p;
}

void freeSecret(void* secret) {
  sodium_free(secret);  // wipes before it frees; nullptr does nothing
}

}  // namespace ksd
