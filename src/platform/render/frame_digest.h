#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

namespace Kiln {

// A running 64-bit hash of what a frame draws, fed with the arguments of every drawing call in
// order: two frames with the same digest draw the same. Values go in by their bytes: numbers,
// pointers, and records of floats or ints without padding.
class FrameDigest {
 public:
  void Reset() { _value = kSeed; }
  std::uint64_t Value() const { return _value; }

  template <class... T>
  void Add(const T&... values) {
    (AddOne(values), ...);
  }

 private:
  static constexpr std::uint64_t kSeed = 0xcbf29ce484222325ull;
  static constexpr std::uint64_t kPrime = 0x100000001b3ull;

  template <class T>
  void AddOne(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "values are hashed by their bytes");
    AddBytes(&value, sizeof value);
  }
  void AddOne(std::string_view text) {
    AddOne(text.size());
    AddBytes(text.data(), text.size());
  }
  template <class T>
  void AddOne(std::span<const T> values) {
    AddOne(values.size());
    AddBytes(values.data(), values.size_bytes());
  }

  // Eight bytes at a time, then the rest one by one.
  void AddBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (; size >= 8; size -= 8, bytes += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes, 8);
      _value = (_value ^ word) * kPrime;
      _value ^= _value >> 29;
    }
    for (; size > 0; --size, ++bytes) _value = (_value ^ *bytes) * kPrime;
  }

  std::uint64_t _value = kSeed;
};

}  // namespace Kiln
