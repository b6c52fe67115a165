/*
 * Tests a user or device property against a list of values. The constructor reads the rule from
 * the document and reports list items of the wrong kind. IsFit answers "set" and "not_set" from
 * the property's existence alone; for other operators it needs a non-empty list and a property
 * with a value, which TestValue converts to the rule's type and passes to the base class's
 * comparisons.
 */
#include "sdk/prism/conditions/checkers/segment_checker.h"

#include <algorithm>

#include "sdk/prism/document_element.h"
#include "sdk/prism/json_text.h"
#include "sdk/prism/number_text.h"

namespace KestrelSdk::Prism::Conditions::Checkers {
namespace {

// What the context knows of a property: whether it exists, and its value when it holds one.
struct Property {
  // Kept apart from the value because a property can exist without one: it then fits "set" but no
  // comparison.
  bool exists = false;
  std::optional<Json> value;
};

Property FindProperty(const IConditionContext& context, const std::string& name) {
  // A user property hides a device property of the same name, even when its value is null.
  if (std::optional<Json> user = context.FindUserProperty(name)) {
    return {true, user->is_null() ? std::nullopt : std::move(user)};
  }
  for (auto& [deviceName, value] : context.GetDeviceProperties()) {
    if (deviceName != name) continue;
    if (!value) return {true, std::nullopt};
    return {true, Json(std::move(*value))};
  }
  return {};
}

// A number, or a text that holds one, narrowed to 32 bits; nothing for other values.
std::optional<float> NumberOf(const Json& value) {
  // Booleans are not numbers to the JSON library, so true and false give nothing here.
  if (value.is_number()) return static_cast<float>(value.get<double>());
  if (value.is_string()) {
    if (std::optional<double> number = ParseNumberText(value.get_ref<const std::string&>())) {
      return static_cast<float>(*number);
    }
  }
  return std::nullopt;
}

}  // namespace

SegmentChecker::SegmentChecker(const DocumentElement& data)
    : _id(data.Member("id").Int()), _valueType(data.Member("type").String()) {
  const DocumentElement values = data.Member("value");
  // A null "value" leaves _values unset, which only "set" and "not_set" accept.
  if (!values.Value().is_null()) {
    _values.emplace();
    for (const DocumentElement& value : values.Array()) {
      // Null is tested separately because the JSON library counts it as a primitive.
      if (!value.Value().is_primitive() || value.Value().is_null()) {
        value.Fail("expected a string, a number or a boolean, found " +
                   std::string(value.Value().is_null() ? "null" : "a structured value"));
      }
      _values->push_back(value.Value());
    }
  }
  _option = data.Member("option").String();
  _condition = data.Member("condition").String();
}

bool SegmentChecker::IsFit(const IConditionContext& context) const {
  if (_condition == "set") return FindProperty(context, _option).exists;
  if (_condition == "not_set") return !FindProperty(context, _option).exists;
  if (_condition.empty() || !_values || _values->empty()) return false;
  const Property property = FindProperty(context, _option);
  // A property without a value (its collection failed) fits no comparison.
  return property.value && TestValue(*property.value);
}

bool SegmentChecker::TestValue(const Json& value) const {
  if (_valueType == "numeric") {
    const std::optional<float> number = NumberOf(value);
    std::vector<float> numbers;
    for (const Json& item : *_values) {
      const std::optional<float> itemNumber = NumberOf(item);
      // A single item that is not a number fails the rule for every operator, so "!=" does not
      // hold by skipping it.
      if (!itemNumber) return false;
      numbers.push_back(*itemNumber);
    }
    // Both sides were narrowed to float by NumberOf, so the number 0.1 and the text "0.1" can
    // compare equal.
    return number && TestNumeric(*number, _condition, numbers);
  }
  // An unknown type fits nothing, whatever the operator.
  if (_valueType != "string" && _valueType != "version") return false;
  std::vector<std::string> texts;
  texts.reserve(_values->size());
  // The property goes through the same JsonText as the items, so numbers and booleans are compared
  // by their text on both sides.
  std::transform(_values->begin(), _values->end(), std::back_inserter(texts), JsonText);
  return _valueType == "string" ? TestString(JsonText(value), _condition, texts)
                                : TestVersion(JsonText(value), _condition, texts);
}

}  // namespace KestrelSdk::Prism::Conditions::Checkers
