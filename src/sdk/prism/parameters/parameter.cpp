/*
 * Reads one parameter and its values by condition from the document, then selects the default.
 */
#include "sdk/prism/parameters/parameter.h"

#include "sdk/prism/document_element.h"

namespace KestrelSdk::Prism::Parameters {

Parameter::Parameter(const DocumentElement& data)
    : _id(data.Member("id").Int()),
      _key(data.Member("key").String()),
      _defaultValue(ParameterVariant::FromMember(data, "value")),
      _description(data.Member("description").String()) {
  for (const DocumentElement& entry : data.Member("conditions").Array()) {
    ParameterValueByCondition value(entry);
    // Taken before the move, as both the map key and the error message need it.
    const int32_t conditionId = value.ConditionId;
    // emplace refuses a second value for the same id, which is reported at that entry's
    // "condition_id".
    if (!_valuesByConditions.emplace(conditionId, std::move(value)).second) {
      entry.Member("condition_id").Fail("condition " + std::to_string(conditionId) + " has a value already");
    }
  }
  SelectValueVariant(_defaultValue);
}

}  // namespace KestrelSdk::Prism::Parameters
