#pragma once

#include <memory>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/scene/component.h"

namespace Kiln {

// Holds the mesh a MeshRenderer on the same object draws. Copies share the mesh.
class MeshFilter : public ComponentOf<MeshFilter> {
 public:
  std::shared_ptr<Mesh> mesh;
};

// Draws the mesh of the MeshFilter on its object through the object's transform. A vertex's colour
// is its own colour (white without colours) times the material's colour; with "_Wave" set and
// "DISABLE_WAVES" off, vertices near the top of the mesh get a moving light band.
class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Material> sharedMaterial;

  std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshRenderer>(*this); }
  // Throws std::invalid_argument naming the object when its mesh is malformed.
  void Draw(const DrawContext& context) override;

 private:
  std::vector<Vertex> _scratch;
};

}  // namespace Kiln
