/*
 * Reads one entry of a parameter's "conditions"; a missing "value" is accepted, while a missing
 * "condition_id" throws.
 */
#include "sdk/prism/parameters/parameter_value_by_condition.h"

#include "sdk/prism/document_element.h"

namespace KestrelSdk::Prism::Parameters {

ParameterValueByCondition::ParameterValueByCondition(const DocumentElement& data)
    : Value(ParameterVariant::FromMember(data, "value")), ConditionId(data.Member("condition_id").Int()) {}

}  // namespace KestrelSdk::Prism::Parameters
