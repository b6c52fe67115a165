/*
 * Holds a remote value as shared, constant Json and converts it when read. Without a value, or
 * with one that does not convert, reads give the empty text or 0 instead of failing.
 */
#include "sdk/prism/parameters/parameter_variant.h"

#include <cmath>
#include <limits>

#include "sdk/prism/document_element.h"
#include "sdk/prism/json_text.h"
#include "sdk/prism/number_text.h"

namespace KestrelSdk::Prism::Parameters {

ParameterVariant::ParameterVariant(Json value) : _value(std::make_shared<const Json>(std::move(value))) {}

ParameterVariant ParameterVariant::FromMember(const DocumentElement& object, const std::string& key) {
  // A missing key gives a variant with no value, while a null member is held as a Json null; both
  // read as "" and 0.
  if (!object.HasMember(key)) return ParameterVariant();
  return ParameterVariant(object.Member(key).Copy());
}

std::string ParameterVariant::StringValue() const { return _value ? JsonText(*_value) : ""; }

int64_t ParameterVariant::LongValue() const {
  if (!_value) return 0;
  const Json& value = *_value;
  switch (value.type()) {
    case Json::value_t::number_integer: return value.get<int64_t>();
    case Json::value_t::number_unsigned: {
      const uint64_t number = value.get<uint64_t>();
      // A number above the signed maximum gives 0 rather than wrapping to a negative one.
      return number <= uint64_t(std::numeric_limits<int64_t>::max()) ? static_cast<int64_t>(number) : 0;
    }
    case Json::value_t::number_float: {
      // The default rounding mode rounds an exact half to the even neighbour.
      const double rounded = std::nearbyint(value.get<double>());
      constexpr double kLimit = 9223372036854775808.0;  // 2^63
      // The upper bound is strict because 2^63 itself does not fit. NaN fails both comparisons and
      // gives 0.
      return rounded >= -kLimit && rounded < kLimit ? static_cast<int64_t>(rounded) : 0;
    }
    // Texts are not rounded: "2.6" gives 0, while the number 2.6 gives 3.
    case Json::value_t::string: return ParseIntegerText(value.get_ref<const std::string&>()).value_or(0);
    case Json::value_t::boolean: return value.get<bool>() ? 1 : 0;
    default: return 0;
  }
}

}  // namespace KestrelSdk::Prism::Parameters
