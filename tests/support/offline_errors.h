#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

// The error lines of a game run's output other than the two an offline start logs by design:
// the remote configuration's fetch that finds no network, and its bootstrap ending without a
// configuration.
inline std::vector<std::string> UnexpectedErrors(const std::string& output) {
  std::vector<std::string> errors;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("[error]")) continue;
    const bool offlineFetch = line.starts_with("[error] GET ") && line.find("/api/v1.0/config failed: ") != std::string::npos;
    const bool offlineBootstrap = line.starts_with("[error] RemoteConfig bootstrap failed: ");
    if (!offlineFetch && !offlineBootstrap) errors.push_back(line);
  }
  return errors;
}

}  // namespace TestSupport
