// The x87 unit around image loading: 53-bit precision, round to nearest, all exceptions masked
// (0x027F) during the load; reinitialised and set to 0x037F afterwards, whatever the loader left.
#pragma once

#include <cstdint>

namespace lantern {

class FloatingPointGuard {
 public:
  FloatingPointGuard() { Load(0x027F); }
  ~FloatingPointGuard() {
#if defined(__i386__) || defined(__x86_64__)
    __asm__ volatile("fninit");
#endif
    Load(0x037F);
  }
  FloatingPointGuard(const FloatingPointGuard&) = delete;
  FloatingPointGuard& operator=(const FloatingPointGuard&) = delete;

  static std::uint16_t Current() {
    std::uint16_t word = 0;
#if defined(__i386__) || defined(__x86_64__)
    __asm__ volatile("fnstcw %0" : "=m"(word));
#endif
    return word;
  }

 private:
  static void Load(std::uint16_t word) {
#if defined(__i386__) || defined(__x86_64__)
    __asm__ volatile("fldcw %0" : : "m"(word));
#else
    (void)word;
#endif
  }
};

}  // namespace lantern
