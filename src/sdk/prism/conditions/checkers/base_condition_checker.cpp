/*
 * Implements the comparisons the audience rules share, for numbers, texts and versions. Each test
 * first brings both sides to a common form (lower-case text, or three integers for a version) and
 * then picks a path by operator: OrderingHolds against the first value, or TestMembership over the
 * whole list. The functions are static and keep no state. Input that cannot be compared gives
 * false for every operator, "!=" included.
 */
#include "sdk/prism/conditions/checkers/base_condition_checker.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <compare>
#include <cstdint>
#include <optional>

#include "sdk/prism/ascii_text.h"

namespace KestrelSdk::Prism::Conditions::Checkers {
namespace {

using Version = std::array<int32_t, 3>;

// The comparison result as the ordering operators read it; false for "=", "!=" and the rest.
bool OrderingHolds(const std::string& condition, std::partial_ordering order) {
  // An unordered result, which a NaN operand gives, makes all four comparisons false.
  if (condition == "<") return order < 0;
  if (condition == "<=") return order <= 0;
  if (condition == ">") return order > 0;
  if (condition == ">=") return order >= 0;
  return false;
}

bool IsOrdering(const std::string& condition) {
  return condition == "<" || condition == "<=" || condition == ">" || condition == ">=";
}

// "=" and "!=" over whether some value equals the property.
template <class Value, class Equal>
bool TestMembership(const std::string& condition, const std::vector<Value>& values, Equal equal) {
  // Unknown operators must leave here, or the last line would treat them as "!=".
  if (condition != "=" && condition != "!=") return false;
  const bool found = std::any_of(values.begin(), values.end(), equal);
  // With an empty list nothing is found, so "=" is false and "!=" is true.
  return condition == "=" ? found : !found;
}

// A text made by GetCorrectVersionString; nothing when a component does not fit in 32 bits.
std::optional<Version> ParseVersion(const std::string& text) {
  Version version{};
  const char* position = text.data();
  const char* end = text.data() + text.size();
  for (int32_t& component : version) {
    const std::from_chars_result result = std::from_chars(position, end, component);
    // Reached when a run of digits exceeds 2147483647, since the text holds nothing but digits and
    // two dots.
    if (result.ec != std::errc()) return std::nullopt;
    // Steps over the dot to the next component, and stays at the end after the last one.
    position = result.ptr == end ? end : result.ptr + 1;
  }
  return version;
}

}  // namespace

bool BaseConditionChecker::TestNumeric(float propValue, const std::string& condition,
                                       const std::vector<float>& conditionValues) {
  // An empty list is refused here even for "!=", unlike in the text and version tests.
  if (condition.empty() || conditionValues.empty()) return false;
  if (IsOrdering(condition)) return OrderingHolds(condition, propValue <=> conditionValues.front());
  return TestMembership(condition, conditionValues, [&](float value) { return value == propValue; });
}

bool BaseConditionChecker::TestString(const std::string& propValue, const std::string& condition,
                                      const std::vector<std::string>& conditionValues) {
  if (condition.empty()) return false;
  const std::string property = AsciiLowerCase(propValue);
  std::vector<std::string> values;
  values.reserve(conditionValues.size());
  for (const std::string& value : conditionValues) values.push_back(AsciiLowerCase(value));
  if (condition == "contains" || condition == "not_contains") {
    // An empty condition value is found in every property. With no values at all, "contains" is
    // false and "not_contains" is true.
    const bool found = std::any_of(values.begin(), values.end(),
                                   [&](const std::string& value) { return property.find(value) != std::string::npos; });
    return condition == "contains" ? found : !found;
  }
  return TestMembership(condition, values, [&](const std::string& value) { return value == property; });
}

bool BaseConditionChecker::TestVersion(const std::string& propValue, const std::string& condition,
                                       const std::vector<std::string>& conditionValues) {
  if (condition.empty()) return false;
  const std::optional<Version> property = ParseVersion(GetCorrectVersionString(propValue));
  if (!property) return false;
  std::vector<Version> values;
  for (const std::string& text : conditionValues) {
    const std::optional<Version> value = ParseVersion(GetCorrectVersionString(text));
    // One unreadable value fails the whole test, even when another value in the list would match.
    if (!value) return false;
    values.push_back(*value);
  }
  // Arrays compare element by element as integers, so "1.10" is above "1.9", which a text
  // comparison would get wrong.
  if (IsOrdering(condition)) return !values.empty() && OrderingHolds(condition, *property <=> values.front());
  return TestMembership(condition, values, [&](const Version& value) { return value == *property; });
}

std::string BaseConditionChecker::GetCorrectVersionString(const std::string& versionString) {
  // The first match of "(\d+(\.\d+(\.\d+)?)?)": the first run of digits, then up to twice a
  // "." with a digit after it and the run of digits that follows, in one pass over the text.
  std::array<std::string, 3> parts{"0", "0", "0"};
  const size_t size = versionString.size();
  // The bounds check is part of the test, so the look-ahead at position + 1 below may run past the
  // end of the text.
  const auto isDigit = [&](size_t at) { return at < size && versionString[at] >= '0' && versionString[at] <= '9'; };
  size_t position = 0;
  while (position < size && !isDigit(position)) ++position;
  if (position < size) {
    for (std::string& part : parts) {
      const size_t start = position;
      while (isDigit(position)) ++position;
      part = versionString.substr(start, position - start);
      // A dot counts only with a digit after it. For "v2.5-rc1" the parts are "2" and "5", the "-"
      // stops the loop, and the third part keeps its "0": "2.5.0".
      if (position >= size || versionString[position] != '.' || !isDigit(position + 1)) break;
      ++position;
    }
  }
  return parts[0] + "." + parts[1] + "." + parts[2];
}

}  // namespace KestrelSdk::Prism::Conditions::Checkers
