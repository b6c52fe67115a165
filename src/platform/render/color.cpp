/*
 * Parses colour text two hex digits at a time, throwing on a wrong length or a non-hex character
 * instead of returning a partly read colour.
 */
#include "platform/render/color.h"

#include <stdexcept>
#include <string>

namespace Kiln {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Color Color::FromHex(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
  if (digits.size() != 6 && digits.size() != 8) {
    throw std::invalid_argument("colour \"" + std::string(text) + "\" is not #RRGGBB or #RRGGBBAA");
  }
  // Alpha starts at 1, so six digits, which fill just the first three channels, give an opaque
  // colour.
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (size_t i = 0; i < digits.size(); i += 2) {
    int hi = HexDigit(digits[i]);
    int lo = HexDigit(digits[i + 1]);
    if (hi < 0 || lo < 0) {
      throw std::invalid_argument("colour \"" + std::string(text) + "\" has a character that is not a hex digit");
    }
    // For example, "80" gives 8 * 16 + 0 = 128, or about 0.502.
    channels[i / 2] = (hi * 16 + lo) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace Kiln
