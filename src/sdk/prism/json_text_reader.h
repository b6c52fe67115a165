#pragma once

#include <string_view>

#include "sdk/prism/prism_json.h"

namespace KestrelSdk::Prism {

// Reads JSON text into the value Json::parse gives (member order, a repeated name's last value in
// its first place, integers as integers and fractions as fractions, 1.0 apart from 1), several
// times faster: simdjson reads the text, and its values are copied without recursion. Text that
// simdjson refuses, numbers it cannot hold (integers beyond 64 bits) and the rare text that may
// hold the integer -0 go to Kiln::ParseJson, which reads them at any depth or fails as Json::parse
// fails.
Json ReadJsonText(std::string_view text);

}  // namespace KestrelSdk::Prism
