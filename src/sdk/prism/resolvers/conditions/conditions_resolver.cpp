/*
 * Sorts the conditions once, at construction, then walks them in that order for each parameter
 * until one fits.
 */
#include "sdk/prism/resolvers/conditions/conditions_resolver.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <optional>

#include "sdk/prism/document_element.h"

namespace KestrelSdk::Prism::Resolvers::Conditions {

ConditionsResolver::ConditionsResolver(const DocumentElement& conditionsData) {
  std::vector<Condition> inDocumentOrder;
  for (const DocumentElement& data : conditionsData.Array()) inDocumentOrder.emplace_back(data);
  std::vector<size_t> order(inDocumentOrder.size());
  std::iota(order.begin(), order.end(), size_t(0));
  // Sorting indices lets the document position break ties, which std::sort alone would not keep:
  // priorities 5, 1, 5 give the order 1, 0, 2.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return std::pair(inDocumentOrder[a].Priority(), a) < std::pair(inDocumentOrder[b].Priority(), b);
  });
  _conditions.reserve(order.size());
  for (size_t index : order) _conditions.push_back(std::move(inDocumentOrder[index]));
}

void ConditionsResolver::ResolveConditions(std::vector<Parameters::Parameter>& parameters,
                                           const KestrelSdk::Prism::Conditions::IConditionContext& context) const {
  // The properties do not change during the pass, so each condition is checked at most once, and
  // only when a parameter has a value under it.
  std::vector<std::optional<bool>> verdicts(_conditions.size());
  for (Parameters::Parameter& parameter : parameters) {
    for (size_t i = 0; i < _conditions.size(); ++i) {
      const auto value = parameter.ValuesByConditions().find(_conditions[i].Id());
      // Tested before the verdict, so a condition that no parameter refers to is not evaluated.
      if (value == parameter.ValuesByConditions().end()) continue;
      if (!verdicts[i]) verdicts[i] = _conditions[i].IsFit(context);
      if (*verdicts[i]) {
        parameter.SelectValueVariant(value->second.Value);
        // Stopping here lets the smallest priority win. A parameter for which no condition fits
        // keeps the selection it came with.
        break;
      }
    }
  }
}

}  // namespace KestrelSdk::Prism::Resolvers::Conditions
