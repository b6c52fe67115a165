/*
 * Looks up the event's counter in the context by name and compares it with the configured count
 * through the base class's TestNumeric. The rule is read once, in the constructor, and IsFit
 * changes nothing.
 */
#include "sdk/prism/conditions/checkers/performed_event_checker.h"

#include <optional>

#include "sdk/prism/document_element.h"

namespace KestrelSdk::Prism::Conditions::Checkers {

PerformedEventChecker::PerformedEventChecker(const DocumentElement& data)
    : _id(data.Member("id").Int()),
      _eventName(data.Member("name").String()),
      _eventCountValue(data.Member("count").Int()),
      _condition(data.Member("condition").String()) {}

bool PerformedEventChecker::IsFit(const IConditionContext& context) const {
  const std::optional<int32_t> counter = context.FindEventCounter(_eventName);
  // Tested first because a missing counter fails every other operator: an untracked event does not
  // fit "=" 0 or "<" 5.
  if (_condition == "not_set") return !counter;
  if (_condition.empty() || !counter) return false;
  return TestNumeric(static_cast<float>(*counter), _condition, {static_cast<float>(_eventCountValue)});
}

}  // namespace KestrelSdk::Prism::Conditions::Checkers
