/*
 * Keeps one process-wide ordered list of layer names and turns a name into its index, which is its
 * drawing position. The list holds kDefault from the start and after each SetLayers, so the
 * fallback search in Value finds an entry.
 */
#include "platform/render/sorting_layers.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace Kiln {
namespace {
std::vector<std::string>& Names() {
  static std::vector<std::string> names{SortingLayers::kDefault};
  return names;
}
}  // namespace

void SortingLayers::SetLayers(std::vector<std::string> names) {
  std::set<std::string> seen;
  for (const auto& name : names) {
    if (!seen.insert(name).second) throw std::invalid_argument("sorting layer \"" + name + "\" is listed twice");
  }
  // A listed kDefault keeps its place: {"Back", "Default"} gives Back 0, while {"Back"} alone
  // becomes Default 0, Back 1.
  if (!seen.contains(kDefault)) names.insert(names.begin(), kDefault);
  Names() = std::move(names);
}

const std::vector<std::string>& SortingLayers::Layers() { return Names(); }

bool SortingLayers::Exists(const std::string& name) {
  const auto& names = Names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

int SortingLayers::Value(const std::string& name) {
  const auto& names = Names();
  auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) it = std::find(names.begin(), names.end(), kDefault);
  return static_cast<int>(it - names.begin());
}

}  // namespace Kiln
