#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace KestrelSdk::Prism {

// Numbers written as text inside Prism documents and remote values: white space around the
// number is allowed, a sign ("+" or "-") may lead, the rest must be the number itself.

// A decimal integer; nothing when the text is no integer or does not fit in 64 bits.
std::optional<int64_t> ParseIntegerText(std::string_view text);
// A finite decimal number ("2.5", "-1e3"); nothing for other texts, infinities and NaN.
std::optional<double> ParseNumberText(std::string_view text);

}  // namespace KestrelSdk::Prism
