/*
 * Builds the whole model from the document, then lets conditions and experiments select values in
 * the same list of parameters. Construction throws on broken data, so the resolving calls must
 * stay below all of it.
 */
#include "sdk/prism/document_resolution.h"

#include <map>
#include <string>

#include "sdk/prism/document_element.h"
#include "sdk/prism/resolvers/conditions/conditions_resolver.h"

namespace KestrelSdk::Prism {

DocumentResolution ResolveDocument(const Json& document, const Conditions::IConditionContext& context,
                                   Resolvers::Experiments::IExperimentsStorage& storage,
                                   const Resolvers::Experiments::RandomRange& random) {
  const DocumentElement root(document);
  const DocumentElement remoteConfig = root.Member("remote_config");

  DocumentResolution resolution;
  // Maps each key to the index of the parameter that has it, for the duplicate message.
  std::map<std::string, size_t, std::less<>> keyIndices;
  const std::vector<DocumentElement> parametersData = remoteConfig.Member("parameters").Array();
  resolution.parameters.reserve(parametersData.size());
  for (size_t i = 0; i < parametersData.size(); ++i) {
    const Parameters::Parameter& parameter = resolution.parameters.emplace_back(parametersData[i]);
    // emplace leaves an existing entry alone, so the index is that of the first owner: with keys
    // "a", "b", "a" the error is at parameters[2].key and names parameters[0].
    if (const auto [it, added] = keyIndices.emplace(parameter.Key(), i); !added) {
      parametersData[i].Member("key").Fail("\"" + parameter.Key() + "\" is the key of parameters[" +
                                           std::to_string(it->second) + "] already");
    }
  }
  const Resolvers::Conditions::ConditionsResolver conditions(remoteConfig.Member("conditions"));
  const Resolvers::Experiments::ExperimentsResolver experiments(root.Member("experiments"));

  // Conditions go first because both steps work on the same parameters, and an experiment's choice
  // has to stand over a condition's.
  conditions.ResolveConditions(resolution.parameters, context);
  resolution.selected = experiments.ResolveExperiments(resolution.parameters, context, storage, random);
  return resolution;
}

}  // namespace KestrelSdk::Prism
