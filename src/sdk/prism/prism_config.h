#pragma once

#include <map>
#include <string>
#include <vector>

#include "sdk/prism/parameters/parameter.h"

namespace KestrelSdk::Prism {

// The resolved remote configuration: the game's read-only lookup of parameters by key.
class PrismConfig {
 public:
  // Takes the resolved parameters; two parameters with one key are a PrismDocumentError.
  explicit PrismConfig(std::vector<Parameters::Parameter> parameters);

  bool HasValue(const std::string& key) const;
  // The selected value of the parameter `key`; the integer 0 when there is no such parameter.
  Parameters::ParameterVariant GetValue(const std::string& key) const;

 private:
  std::map<std::string, Parameters::Parameter, std::less<>> _parameters;
};

}  // namespace KestrelSdk::Prism
