#pragma once

#include <nlohmann/json.hpp>

namespace KestrelSdk::Core::Utils {

// The SDK's JSON value. Member order is kept: the wire and storage formats depend on it.
using Json = nlohmann::ordered_json;

}  // namespace KestrelSdk::Core::Utils
