#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "platform/json/json_writer.h"

namespace KestrelSdk::Core::Utils {

// The SDK's JSON value. Member order is kept: the wire and storage formats depend on it.
using Json = nlohmann::ordered_json;

// The compact JSON text of `value`, written without recursion at any depth. Bytes of texts that
// are not UTF-8 become U+FFFD instead of failing: one odd event name must not stop every later
// write or upload of its queue.
inline std::string CompactText(const Json& value) { return Kiln::WriteJson(value); }

}  // namespace KestrelSdk::Core::Utils
