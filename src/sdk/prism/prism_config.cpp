/*
 * Builds the key lookup once, from the resolved parameters, and answers reads from it.
 */
#include "sdk/prism/prism_config.h"

#include "sdk/prism/document_error.h"

namespace KestrelSdk::Prism {

PrismConfig::PrismConfig(std::vector<Parameters::Parameter> parameters) {
  for (Parameters::Parameter& parameter : parameters) {
    // Copied first, because the parameter is moved into the map while the error text may still
    // need its key.
    std::string key = parameter.Key();
    if (!_parameters.emplace(key, std::move(parameter)).second) {
      throw PrismDocumentError("parameter key \"" + key + "\" is used by two parameters");
    }
  }
}

bool PrismConfig::HasValue(const std::string& key) const { return _parameters.contains(key); }

Parameters::ParameterVariant PrismConfig::GetValue(const std::string& key) const {
  const auto it = _parameters.find(key);
  // An unknown key therefore reads as "0" in text form, not as the empty text.
  return it == _parameters.end() ? Parameters::ParameterVariant(Json(0)) : it->second.SelectedVariant();
}

}  // namespace KestrelSdk::Prism
