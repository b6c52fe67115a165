#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "sdk/prism/parameters/parameter_value_by_condition.h"
#include "sdk/prism/parameters/parameter_variant.h"

namespace KestrelSdk::Prism::Parameters {

// One remote parameter of the document: its key, its document default, the values it takes
// under conditions, and the value selected for this user (the default until a resolver selects
// another).
class Parameter {
 public:
  // Reads "id", "key", "value" (may be missing: no default), "description" and "conditions";
  // a "condition_id" that appears twice in "conditions" is an error.
  explicit Parameter(const DocumentElement& data);

  int32_t Id() const { return _id; }
  const std::string& Key() const { return _key; }
  const ParameterVariant& DefaultValue() const { return _defaultValue; }
  const std::string& Description() const { return _description; }
  const std::map<int32_t, ParameterValueByCondition>& ValuesByConditions() const { return _valuesByConditions; }

  const ParameterVariant& SelectedVariant() const { return _selectedVariant; }
  void SetSelectedVariant(ParameterVariant variant) { _selectedVariant = std::move(variant); }
  void SelectValueVariant(const ParameterVariant& value) { _selectedVariant = value; }

 private:
  int32_t _id;
  std::string _key;
  ParameterVariant _defaultValue;
  std::string _description;
  std::map<int32_t, ParameterValueByCondition> _valuesByConditions;
  ParameterVariant _selectedVariant;
};

}  // namespace KestrelSdk::Prism::Parameters
