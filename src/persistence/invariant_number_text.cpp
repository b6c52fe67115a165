/*
 * Converts numbers to and from text with std::to_chars and std::from_chars, which ignore the
 * locale. The public overloads forward to one template for each direction; reading first trims the
 * text, then demands that the parser use up all that is left.
 */
#include "persistence/invariant_number_text.h"

#include <array>
#include <charconv>
#include <string_view>
#include <system_error>

namespace Utils::Persistent::Base {

namespace {

template <class T>
std::string Format(T value) {
  // Shortest round-trip forms are at most 24 characters for double ("-2.2250738585072014e-308").
  std::array<char, 32> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  (void)error;  // the buffer is large enough for every value of these types
  return std::string(buffer.data(), end);
}

// Returns a view into `text`, which must outlive it. " +5 " gives "5", blank text gives an empty
// view, and a lone "+" is kept for the parser to refuse.
std::string_view Number(const std::string& text) {
  constexpr std::string_view kSpaces = " \t\r\n\f\v";
  std::string_view view = text;
  const size_t first = view.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  view = view.substr(first, view.find_last_not_of(kSpaces) - first + 1);
  // from_chars takes "-" but not "+"; "+-1" stays refused.
  if (view.size() > 1 && view[0] == '+' && view[1] != '-') view.remove_prefix(1);
  return view;
}

template <class T, class... Options>
bool Parse(const std::string& text, T& value, Options... options) {
  const std::string_view number = Number(text);
  if (number.empty()) return false;
  // Parsed into a local, so a failure leaves the caller's value alone.
  T parsed{};
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed, options...);
  // "12abc" parses as 12 but stops at "a", so the end check refuses it; an out-of-range number
  // sets the error.
  if (error != std::errc() || end != number.data() + number.size()) return false;
  value = parsed;
  return true;
}

}  // namespace

std::string ToInvariantText(float value) { return Format(value); }
std::string ToInvariantText(double value) { return Format(value); }
std::string ToInvariantText(int64_t value) { return Format(value); }

bool ParseInvariant(const std::string& text, float& value) { return Parse(text, value, std::chars_format::general); }
bool ParseInvariant(const std::string& text, double& value) { return Parse(text, value, std::chars_format::general); }
bool ParseInvariant(const std::string& text, int64_t& value) { return Parse(text, value, 10); }

}  // namespace Utils::Persistent::Base
