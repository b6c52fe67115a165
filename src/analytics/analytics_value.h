#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace Corvel::Analytics {

// A parameter, option or user-property value: any JSON kind.
using Value = nlohmann::ordered_json;
// Event parameters, options and bulk user properties: names to values, in insertion order.
using ValueMap = Value::object_t;
// A map handed through the hub by reference: the hub stamps the caller's own map. Null stands
// for no map.
using ValueMapRef = std::shared_ptr<ValueMap>;
using ConstValueMapRef = std::shared_ptr<const ValueMap>;

// The plain text form of a value, for backends that take texts only: strings as they are,
// integers in decimal, fractions in their shortest exact decimal form, booleans as "true" and
// "false", null as "null", arrays and objects as compact JSON.
std::string PlainText(const Value& value);

}  // namespace Corvel::Analytics
