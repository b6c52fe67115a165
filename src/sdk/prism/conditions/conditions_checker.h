#pragma once

#include <vector>

#include "sdk/prism/conditions/checkers/performed_event_checker.h"
#include "sdk/prism/conditions/checkers/segment_checker.h"

namespace KestrelSdk::Prism::Conditions {

// The audience rules of one condition or experiment: the user fits when every segment and every
// performed event fits (no rules at all fit everybody).
class ConditionsChecker {
 public:
  // Appends one checker per element of the "segments" / "performed_events" array, in order.
  void SetupSegmentsCheckers(const DocumentElement& segmentsData);
  void SetupPerformedEventCheckers(const DocumentElement& performedEventsData);

  bool IsFit(const IConditionContext& context) const;

 private:
  std::vector<Checkers::SegmentChecker> _segments;
  std::vector<Checkers::PerformedEventChecker> _performedEvents;
};

}  // namespace KestrelSdk::Prism::Conditions
