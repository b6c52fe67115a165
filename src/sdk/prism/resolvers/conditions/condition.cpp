/*
 * Reads one condition from its document element, plain members first, then the segment and event
 * rules into the checker that IsFit asks.
 */
#include "sdk/prism/resolvers/conditions/condition.h"

#include "sdk/prism/document_element.h"

namespace KestrelSdk::Prism::Resolvers::Conditions {

Condition::Condition(const DocumentElement& data)
    : _id(data.Member("id").Int()), _name(data.Member("name").String()), _priority(data.Member("priority").Int()) {
  _checker.SetupSegmentsCheckers(data.Member("segments"));
  _checker.SetupPerformedEventCheckers(data.Member("performed_events"));
}

}  // namespace KestrelSdk::Prism::Resolvers::Conditions
