/*
 * Computes SHA-256 digests, builds a keyed HMAC on them and renders bytes as hexadecimal. Update
 * gathers input in a 64-byte buffer and hands each full block to Compress, which folds it into the
 * eight-word state; Finish pads what is left, compresses it and writes the state out. State,
 * buffer and byte count carry over between calls, so splitting the input differently gives the
 * same digest. Finish does not restore the initial state, so each message needs its own object.
 */
#include "platform/device/sha256.h"

#include <algorithm>
#include <bit>

namespace Kiln {
namespace {

constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr std::array<std::uint32_t, 8> kInitialState = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

}  // namespace

Sha256::Sha256() : _state(kInitialState) {}

void Sha256::Update(std::string_view data) {
  // Counts message bytes only: Finish writes its padding straight to the buffer, so the encoded
  // length excludes it.
  _length += data.size();
  for (char c : data) {
    _buffer[_buffered++] = static_cast<std::uint8_t>(c);
    // Emptying a full buffer at once keeps _buffered below 64 between calls, which leaves Finish
    // room for the 0x80 byte.
    if (_buffered == kBlockSize) {
      Compress(_buffer.data());
      _buffered = 0;
    }
  }
}

Sha256Digest Sha256::Finish() {
  // Padding: a one bit, zeros up to 56 bytes into a block, then the length in bits, big-endian.
  const std::uint64_t bits = _length * 8;
  _buffer[_buffered++] = 0x80;
  // The length takes the last 8 bytes. After 55 buffered bytes the marker makes 56 and one block
  // suffices; after 56 it makes 57, so the length moves to a second block.
  if (_buffered > kBlockSize - 8) {
    while (_buffered < kBlockSize) _buffer[_buffered++] = 0;
    Compress(_buffer.data());
    _buffered = 0;
  }
  while (_buffered < kBlockSize - 8) _buffer[_buffered++] = 0;
  for (int i = 7; i >= 0; --i) _buffer[_buffered++] = static_cast<std::uint8_t>(bits >> (8 * i));
  Compress(_buffer.data());
  _buffered = 0;

  Sha256Digest digest;
  for (std::size_t i = 0; i < _state.size(); ++i) {
    // Most significant byte first: 0x6a09e667 would give 6a, 09, e6, 67.
    for (std::size_t j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<std::uint8_t>(_state[i] >> (24 - 8 * j));
  }
  return digest;
}

Sha256Digest Sha256::Of(std::string_view data) {
  Sha256 hasher;
  hasher.Update(data);
  return hasher.Finish();
}

void Sha256::Compress(const std::uint8_t* block) {
  std::array<std::uint32_t, 64> w;
  for (std::size_t i = 0; i < 16; ++i) {
    // Widened before shifting, since a byte would promote to signed int and 0x80 or more shifted
    // by 24 would reach the sign bit.
    w[i] = std::uint32_t{block[4 * i]} << 24 | std::uint32_t{block[4 * i + 1]} << 16 |
           std::uint32_t{block[4 * i + 2]} << 8 | std::uint32_t{block[4 * i + 3]};
  }
  for (std::size_t i = 16; i < 64; ++i) {
    const std::uint32_t s0 = std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  // This copies the state, so the old values survive the rounds for the final addition.
  auto [a, b, c, d, e, f, g, h] = _state;
  for (std::size_t i = 0; i < 64; ++i) {
    const std::uint32_t s1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
    const std::uint32_t choice = (e & f) ^ (~e & g);
    const std::uint32_t t1 = h + s1 + choice + kRoundConstants[i] + w[i];
    const std::uint32_t s0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
    const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    const std::uint32_t t2 = s0 + majority;
    // Shifted from h downwards so that each value is read before it is overwritten; e needs the
    // old d.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  const std::array<std::uint32_t, 8> worked = {a, b, c, d, e, f, g, h};
  for (std::size_t i = 0; i < _state.size(); ++i) _state[i] += worked[i];
}

Sha256Digest HmacSha256(std::string_view key, std::string_view message) {
  // Keys longer than a block are hashed first; shorter ones are padded with zeros.
  std::array<std::uint8_t, Sha256::kBlockSize> block{};
  // A key of exactly 64 bytes is used as it is.
  if (key.size() > Sha256::kBlockSize) {
    const Sha256Digest hashed = Sha256::Of(key);
    std::copy(hashed.begin(), hashed.end(), block.begin());
  } else {
    for (std::size_t i = 0; i < key.size(); ++i) block[i] = static_cast<std::uint8_t>(key[i]);
  }
  auto padded = [&block](std::uint8_t pad) {
    std::string text(Sha256::kBlockSize, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) text[i] = static_cast<char>(block[i] ^ pad);
    return text;
  };
  Sha256 inner;
  inner.Update(padded(0x36));
  inner.Update(message);
  const Sha256Digest innerDigest = inner.Finish();
  Sha256 outer;
  // The padded key fills exactly one block, so the inner digest starts the next.
  outer.Update(padded(0x5c));
  outer.Update(std::string_view(reinterpret_cast<const char*>(innerDigest.data()), innerDigest.size()));
  return outer.Finish();
}

std::string ToHex(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * count);
  for (std::size_t i = 0; i < count; ++i) {
    // High half first, so 0x0a becomes "0a".
    text.push_back(kDigits[bytes[i] >> 4]);
    text.push_back(kDigits[bytes[i] & 0xF]);
  }
  return text;
}

}  // namespace Kiln
