#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Kiln {

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256 (FIPS 180-4), fed in pieces.
class Sha256 {
 public:
  static constexpr std::size_t kBlockSize = 64;

  Sha256();
  void Update(std::string_view data);
  // The digest of everything fed so far; the hasher must not be fed afterwards.
  Sha256Digest Finish();

  static Sha256Digest Of(std::string_view data);

 private:
  void Compress(const std::uint8_t* block);

  std::array<std::uint32_t, 8> _state;
  std::array<std::uint8_t, kBlockSize> _buffer{};
  std::size_t _buffered = 0;
  std::uint64_t _length = 0;
};

// HMAC-SHA-256 (RFC 2104) of `message` under `key`.
Sha256Digest HmacSha256(std::string_view key, std::string_view message);

// Lower-case hexadecimal, two digits per byte.
std::string ToHex(const std::uint8_t* bytes, std::size_t count);
template <std::size_t N>
std::string ToHex(const std::array<std::uint8_t, N>& bytes) {
  return ToHex(bytes.data(), N);
}

}  // namespace Kiln
