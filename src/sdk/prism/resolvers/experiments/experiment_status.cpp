/*
 * Turns the text of a document element into an ExperimentStatus, trying the three names first and
 * a decimal number second.
 */
#include "sdk/prism/resolvers/experiments/experiment_status.h"

#include <array>
#include <optional>
#include <string_view>

#include "sdk/prism/document_element.h"
#include "sdk/prism/number_text.h"

namespace KestrelSdk::Prism::Resolvers::Experiments {

ExperimentStatus ReadExperimentStatus(const DocumentElement& data) {
  constexpr std::array<std::string_view, 3> kNames{"running", "collecting", "skipped"};
  const std::string text = data.String();
  for (size_t i = 0; i < kNames.size(); ++i) {
    // The index in kNames is cast to the enum, so both must keep the same order: "collecting" sits
    // at index 1 and gives 1.
    if (text == kNames[i]) return static_cast<ExperimentStatus>(i);
  }
  const std::optional<int64_t> number = ParseIntegerText(text);
  if (number && *number >= 0 && *number < static_cast<int64_t>(kNames.size())) {
    return static_cast<ExperimentStatus>(*number);
  }
  data.Fail("\"" + text.substr(0, 40) + "\" is not one of running, collecting, skipped");
}

}  // namespace KestrelSdk::Prism::Resolvers::Experiments
