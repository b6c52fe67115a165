#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Kiln {

using Sha256Digest = std::array<std::uint8_t, 32>;

// HMAC-SHA-256 (RFC 2104) of `message` under `key`, by OpenSSL's libcrypto.
Sha256Digest HmacSha256(std::string_view key, std::string_view message);

// Lower-case hexadecimal, two digits per byte.
std::string ToHex(const std::uint8_t* bytes, std::size_t count);
template <std::size_t N>
std::string ToHex(const std::array<std::uint8_t, N>& bytes) {
  return ToHex(bytes.data(), N);
}

}  // namespace Kiln
