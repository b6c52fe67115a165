/*
 * Reads one experiment from its document element: plain members in the initialiser list, then
 * variants, then audience rules.
 */
#include "sdk/prism/resolvers/experiments/experiment.h"

#include "sdk/prism/document_element.h"

namespace KestrelSdk::Prism::Resolvers::Experiments {

Experiment::Experiment(const DocumentElement& data)
    : _id(data.Member("id").Int()),
      _name(data.Member("name").String()),
      _description(data.Member("description").String()),
      _status(ReadExperimentStatus(data.Member("status"))),
      _isNewUsersOnly(data.Member("new_users_only").Bool()),
      _percentage(data.Member("percentage").Float()) {
  // Variants keep their document order. The rules set up below go into the checker that IsFit
  // asks; status, percentage and the new-users mark are only stored.
  for (const DocumentElement& variant : data.Member("variants").Array()) _variants.emplace_back(variant);
  _checker.SetupSegmentsCheckers(data.Member("segments"));
  _checker.SetupPerformedEventCheckers(data.Member("performed_events"));
}

}  // namespace KestrelSdk::Prism::Resolvers::Experiments
