#pragma once

#include "sdk/prism/prism_json.h"

namespace KestrelSdk::Prism {

// Whether `value` holds arrays or objects nested more than `levels` deep ([] is one level,
// [[]] two). Looks no deeper than `levels` + 1, so it is safe on values too deep to copy or
// print, which recurse once per level.
bool NestedDeeperThan(const Json& value, int levels);

}  // namespace KestrelSdk::Prism
