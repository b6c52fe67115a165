#pragma once

#include <cstdint>
#include <string>

namespace Utils::Persistent::Base {

// Locale-independent text forms of the numbers the special-type dictionaries store. The device's
// culture may change between launches, so stored numbers never follow it: "." is the decimal
// point, "-" the minus sign, no group separators.
//
// Floating-point values are written in the shortest form that reads back as exactly the same
// value ("0.1", "1e+20", "-3.4028235e+38", "inf", "nan"); integers as decimal digits.
std::string ToInvariantText(float value);
std::string ToInvariantText(double value);
std::string ToInvariantText(int64_t value);

// Reads what ToInvariantText writes, and also a leading "+" and surrounding spaces. The whole
// text must be the number; false (and `value` untouched) otherwise, or when it is out of range.
bool ParseInvariant(const std::string& text, float& value);
bool ParseInvariant(const std::string& text, double& value);
bool ParseInvariant(const std::string& text, int64_t& value);

}  // namespace Utils::Persistent::Base
