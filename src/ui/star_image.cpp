#include "ui/star_image.h"

#include <array>
#include <cmath>

namespace UI {
namespace {

using Kiln::Color;
using Kiln::Vec2;
using Kiln::Vertex;

constexpr int kPoints = 5;
constexpr int kCorners = 2 * kPoints;
// The inner corners' distance from the centre, as a share of the points' distance.
constexpr float kInnerRadius = 0.5f;
// The face is the star shrunk by this share; the rest is the rim.
constexpr float kFaceScale = 0.8f;
constexpr float kRimShade = 0.78f;
// The width in pixels over which the outline fades out, which smooths its edges.
constexpr float kFeather = 1.2f;

Color Shade(Color color, float factor) { return {color.r * factor, color.g * factor, color.b * factor, color.a}; }

// A star of `radius` around `centre` as a fan of triangles from the centre plus a band around it
// whose outer corners are transparent.
struct StarMesh {
  std::array<Vertex, 1 + 2 * kCorners> vertices{};
  std::array<int, 9 * kCorners> indices{};

  StarMesh(Vec2 centre, float radius, Color color);
  Kiln::MeshView View() const { return {vertices, indices}; }
};

StarMesh::StarMesh(Vec2 centre, float radius, Color color) {
  std::array<Vec2, kCorners> directions{};
  for (int i = 0; i < kCorners; ++i) {
    float angle = Kiln::kPi * static_cast<float>(i) / kPoints;
    float reach = i % 2 == 0 ? 1.0f : kInnerRadius;
    directions[i] = Vec2{std::sin(angle), -std::cos(angle)} * reach;
  }
  vertices[0] = {centre, color};
  Color clear = color.WithAlpha(0.0f);
  for (int i = 0; i < kCorners; ++i) {
    Vec2 corner = centre + directions[i] * radius;
    Vec2 outward = directions[i] * (kFeather / directions[i].Length());
    vertices[1 + i] = {corner, color};
    vertices[1 + kCorners + i] = {corner + outward, clear};
  }
  int n = 0;
  for (int i = 0; i < kCorners; ++i) {
    int inner = 1 + i, next = 1 + (i + 1) % kCorners;
    int outer = inner + kCorners, outerNext = next + kCorners;
    for (int index : {0, inner, next, inner, outer, next, next, outer, outerNext}) indices[n++] = index;
  }
}

}  // namespace

void StarImage::Draw(const Kiln::UiDrawContext& context) {
  Color color = Multiply(GetSprite().color, DrawColor(context.alpha));
  if (color.a <= 0.0f || context.rect.width <= 0.0f || context.rect.height <= 0.0f) return;
  float radius = 0.5f * std::min(context.rect.width, context.rect.height);
  // The points' circle is lowered a little so that the star's weight sits in the middle.
  Vec2 centre = context.rect.Center() + Vec2{0.0f, 0.06f * radius};
  const StarMesh rim(centre, radius, Shade(color, kRimShade));
  const StarMesh face(centre, radius * kFaceScale, color);
  if (color.a >= 1.0f) {
    // The face lies inside the rim's opaque part, as a composite needs.
    const Kiln::MeshView meshes[] = {rim.View(), face.View()};
    context.painter.DrawComposite(meshes);
  } else {
    context.painter.DrawGeometry(rim.vertices, rim.indices);
    context.painter.DrawGeometry(face.vertices, face.indices);
  }
}

}  // namespace UI
