/*
 * Registers renderers in LiveRegistry while they are enabled and gives each a creation index that
 * settles ties in drawing order.
 */
#include "platform/render/renderer.h"

#include "platform/core/log.h"
#include "platform/render/live_registry.h"
#include "platform/render/sorting_layers.h"

namespace Kiln {
namespace {
uint64_t NextCreationIndex() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

Renderer::Renderer() : _creationIndex(NextCreationIndex()) {}

// A copy takes a fresh index instead of its source's, so at equal layer and order it draws after
// the source. It is not registered until OnEnable runs.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      sortingOrder(other.sortingOrder),
      _sortingLayerName(other._sortingLayerName),
      _creationIndex(NextCreationIndex()) {}

// Covers a renderer destroyed without OnDisable, which would leave a dangling pointer in the
// registry.
Renderer::~Renderer() { LiveRegistry<Renderer>::Remove(this); }

void Renderer::SetSortingLayerName(std::string name) {
  if (!SortingLayers::Exists(name)) {
    Log::Warning("Unknown sorting layer \"" + name + "\": drawn with \"" + SortingLayers::kDefault + "\"");
  }
  _sortingLayerName = std::move(name);
}

int Renderer::SortingLayerValue() const { return SortingLayers::Value(_sortingLayerName); }

std::optional<ScreenFootprint> Renderer::Footprint(const Camera2D&) const { return std::nullopt; }

void Renderer::OnEnable() { LiveRegistry<Renderer>::Add(this); }
void Renderer::OnDisable() { LiveRegistry<Renderer>::Remove(this); }

}  // namespace Kiln
