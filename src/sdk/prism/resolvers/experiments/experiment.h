#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/prism/conditions/conditions_checker.h"
#include "sdk/prism/resolvers/experiments/experiment_status.h"
#include "sdk/prism/resolvers/experiments/experiment_variant.h"

namespace KestrelSdk::Prism::Resolvers::Experiments {

// An experiment: who may enter (audience rules, new users only), the share of them that enters,
// and the variants entering users are spread over.
class Experiment {
 public:
  // Reads "id", "name", "description", "status", "new_users_only", "percentage", "variants",
  // "segments" and "performed_events".
  explicit Experiment(const DocumentElement& data);

  int32_t Id() const { return _id; }
  const std::string& Name() const { return _name; }
  const std::string& Description() const { return _description; }
  ExperimentStatus Status() const { return _status; }
  bool IsNewUsersOnly() const { return _isNewUsersOnly; }
  // The share of eligible users that enters, 0 to 100.
  float Percentage() const { return _percentage; }
  const std::vector<ExperimentVariant>& Variants() const { return _variants; }

  bool IsFit(const KestrelSdk::Prism::Conditions::IConditionContext& context) const { return _checker.IsFit(context); }

 private:
  int32_t _id;
  std::string _name;
  std::string _description;
  ExperimentStatus _status;
  bool _isNewUsersOnly;
  float _percentage;
  std::vector<ExperimentVariant> _variants;
  KestrelSdk::Prism::Conditions::ConditionsChecker _checker;
};

}  // namespace KestrelSdk::Prism::Resolvers::Experiments
