/*
 * Measures nesting by recursion, spending one level per container entered.
 */
#include "sdk/prism/json_depth.h"

namespace KestrelSdk::Prism {

bool NestedDeeperThan(const Json& value, int levels) {
  if (!value.is_structured()) return false;
  // An empty container counts too: with one level, [] passes and [[]] stops here.
  if (levels == 0) return true;
  for (const Json& item : value) {
    if (NestedDeeperThan(item, levels - 1)) return true;
  }
  return false;
}

}  // namespace KestrelSdk::Prism
