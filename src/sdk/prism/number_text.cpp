#include "sdk/prism/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "sdk/prism/ascii_text.h"

namespace KestrelSdk::Prism {
namespace {

// The number without the white space around it and without a leading "+", which from_chars does
// not take; a "+" followed by "-" leaves the "+" so that the text is refused.
std::string_view NumberPart(std::string_view text) {
  text = TrimWhiteSpace(text);
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

template <class Number, class... Format>
std::optional<Number> ParseWhole(std::string_view text, Format... format) {
  const std::string_view number = NumberPart(text);
  if (number.empty()) return std::nullopt;
  Number value{};
  const char* end = number.data() + number.size();
  const std::from_chars_result result = std::from_chars(number.data(), end, value, format...);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int64_t> ParseIntegerText(std::string_view text) { return ParseWhole<int64_t>(text, 10); }

std::optional<double> ParseNumberText(std::string_view text) {
  const std::optional<double> number = ParseWhole<double>(text, std::chars_format::general);
  if (!number || !std::isfinite(*number)) return std::nullopt;
  return number;
}

}  // namespace KestrelSdk::Prism
