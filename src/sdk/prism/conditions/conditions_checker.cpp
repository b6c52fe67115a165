/*
 * Turns the elements of two rule arrays into checkers and tests them all against one context. The
 * setup calls append, so calling one twice adds to the rules already held.
 */
#include "sdk/prism/conditions/conditions_checker.h"

#include <algorithm>

#include "sdk/prism/document_element.h"

namespace KestrelSdk::Prism::Conditions {
namespace {

// Stops at the first checker that does not fit; an empty list gives true.
template <class Checker>
bool AllFit(const std::vector<Checker>& checkers, const IConditionContext& context) {
  return std::all_of(checkers.begin(), checkers.end(), [&](const Checker& checker) { return checker.IsFit(context); });
}

}  // namespace

void ConditionsChecker::SetupSegmentsCheckers(const DocumentElement& segmentsData) {
  for (const DocumentElement& data : segmentsData.Array()) _segments.emplace_back(data);
}

void ConditionsChecker::SetupPerformedEventCheckers(const DocumentElement& performedEventsData) {
  for (const DocumentElement& data : performedEventsData.Array()) _performedEvents.emplace_back(data);
}

bool ConditionsChecker::IsFit(const IConditionContext& context) const {
  // Both lists are tested before the results are joined, so performed events are evaluated even
  // when a segment has already failed.
  const bool segmentsFit = AllFit(_segments, context);
  const bool performedEventsFit = AllFit(_performedEvents, context);
  return segmentsFit && performedEventsFit;
}

}  // namespace KestrelSdk::Prism::Conditions
