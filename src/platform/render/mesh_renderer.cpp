#include "platform/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"

namespace Kiln {
namespace {
constexpr const char* kWave = "_Wave";
constexpr const char* kDisableWaves = "DISABLE_WAVES";
constexpr const char* kMainTexture = "_MainTex";
// How far towards white the crest of the moving light band lifts the top of the mesh.
constexpr float kWaveHighlight = 0.3f;
}  // namespace

void MeshRenderer::Draw(const DrawContext& context) {
  MeshFilter* filter = Owner().GetComponent<MeshFilter>();
  // Without triangles there is nothing to fill (SDL would take the vertices as triangles).
  if (filter == nullptr || !filter->mesh || filter->mesh->vertices.empty() || filter->mesh->triangles.empty()) return;
  const Mesh& mesh = *filter->mesh;
  mesh.Validate("mesh of " + Owner().Name());

  Color tint = sharedMaterial ? sharedMaterial->color : kWhite;
  bool waves = sharedMaterial && sharedMaterial->HasVector(kWave) && !sharedMaterial->IsKeywordEnabled(kDisableWaves);
  Vec4 wave = waves ? sharedMaterial->GetVector(kWave) : Vec4{};
  const Texture* texture = sharedMaterial && sharedMaterial->mainTexture ? sharedMaterial->mainTexture.get() : nullptr;
  Vec2 uvScale = sharedMaterial ? sharedMaterial->GetTextureScale(kMainTexture) : Vec2{1.0f, 1.0f};

  float minY = mesh.vertices.front().y, maxY = minY, minX = mesh.vertices.front().x, maxX = minX;
  if (waves) {
    for (const Vec3& v : mesh.vertices) {
      minY = std::min(minY, v.y);
      maxY = std::max(maxY, v.y);
      minX = std::min(minX, v.x);
      maxX = std::max(maxX, v.x);
    }
  }
  const Transform& transform = GetTransform();
  _scratch.resize(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vec3& local = mesh.vertices[i];
    Color c = Multiply(mesh.colors.empty() ? kWhite : mesh.colors[i], tint);
    if (waves && maxY > minY && maxX > minX) {
      // A band of light that runs along the surface: strongest at the top edge, gone at the bottom.
      float height = std::pow((local.y - minY) / (maxY - minY), 4.0f);
      float along = (local.x - minX) / (maxX - minX);
      float crest = 0.5f + 0.5f * std::sin(2.0f * kPi * (wave.x * along + wave.z * static_cast<float>(context.time)));
      float lift = Clamp01(height * crest * kWaveHighlight);
      c = {Lerp(c.r, 1.0f, lift), Lerp(c.g, 1.0f, lift), Lerp(c.b, 1.0f, lift), c.a};
    }
    Vec2 uv = mesh.uv.empty() ? Vec2{} : Vec2{mesh.uv[i].x * uvScale.x, mesh.uv[i].y * uvScale.y};
    _scratch[i] = {context.view.WorldToScreen(transform.TransformPoint(local.XY())), c, uv};
  }
  context.painter.DrawGeometry(_scratch, mesh.triangles, texture);
}

}  // namespace Kiln
