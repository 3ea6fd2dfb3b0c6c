#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace ksd {

// Memory for passwords and keys: allocated by libsodium away from the heap,
// kept out of swap and core dumps, and wiped when freed.
void* allocateSecret(std::size_t bytes);  // RunError 7 when there is none
void freeSecret(void* secret);

template <class T>
struct SecretAllocator {
  using value_type = T;
  SecretAllocator() = default;
  template <class U>
  SecretAllocator(const SecretAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(allocateSecret(n * sizeof(T))); }
  void deallocate(T* p, std::size_t) { freeSecret(p); }
  template <class U>
  bool operator==(const SecretAllocator<U>&) const {
    return true;
  }
};

// A password as typed. Reserve more than the short-string buffer holds, so
// that its characters never stand inside the string object itself.
using SecretText = std::basic_string<char, std::char_traits<char>, SecretAllocator<char>>;
inline constexpr std::size_t kSecretTextReserve = 32;

// A fixed number of secret bytes.
class SecretBytes {
 public:
  explicit SecretBytes(std::size_t size)
      : bytes_(static_cast<unsigned char*>(allocateSecret(size))), size_(size) {}
  unsigned char* data() { return bytes_.get(); }
  const unsigned char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }

 private:
  struct Free {
    void operator()(unsigned char* p) const { freeSecret(p); }
  };
  std::unique_ptr<unsigned char, Free> bytes_;
  std::size_t size_;
};

}  // namespace ksd
