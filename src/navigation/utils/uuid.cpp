/*
 * Draws two 64-bit words from one generator, overwrites the version and variant bits, then prints
 * all 128 bits as hex digits, highest first.
 */
#include "navigation/utils/uuid.h"

#include <cstdint>
#include <random>

namespace Corvel::Navigation::Utils {

std::string NewUuid() {
  static std::mt19937_64 generator{std::random_device{}()};
  uint64_t high = generator();
  uint64_t low = generator();
  high = (high & ~0xF000ull) | 0x4000ull;                                // version 4
  low = (low & ~(0xC000ull << 48)) | (0x8000ull << 48);                  // variant 10xx
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) text.push_back('-');
    uint64_t word = i < 16 ? high : low;
    // Each digit takes four bits from the top down: i = 17 reads the low word shifted by 56.
    int shift = 60 - 4 * (i % 16);
    text.push_back(kDigits[(word >> shift) & 0xF]);
  }
  return text;
}

}  // namespace Corvel::Navigation::Utils
