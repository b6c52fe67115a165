/*
 * Pushes the authored water look into the renderer's material, corrected for the object's world
 * scale. Start finds the renderer, and Update then writes numbers and keywords when
 * UpdateEachFrame is set. The writes go to the material object the renderer holds, so whatever
 * else holds it changes too.
 */
#include "game/water/water_2d_material_scaler.h"

#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"

namespace App::Water {

// A copied component still carries the source's renderer pointer until it is mapped here.
void Water2DMaterialScaler::RemapReferences(const Kiln::CloneMap& map) { _renderer = map.Map(_renderer); }

void Water2DMaterialScaler::Start() {
  _renderer = Owner().GetComponent<Kiln::MeshRenderer>();
  if (!_renderer) {
    Kiln::Log::Error("Water2DMaterialScaler on \"" + Owner().Name() + "\" has no MeshRenderer");
    return;
  }
  _renderer->SetSortingLayerName(SortingLayerName);
  if (DisableInGame) {
    SetEnabled(false);
  } else {
    Kiln::Log::Warning("Material is updated each frame (check DisableInGame to increase performance)");
  }
}

void Water2DMaterialScaler::Update() {
  if (!UpdateEachFrame) return;
  UpdateMaterial();
  UpdateShader();
}

Kiln::Material* Water2DMaterialScaler::SharedMaterial() const {
  return _renderer ? _renderer->sharedMaterial.get() : nullptr;
}

void Water2DMaterialScaler::UpdateMaterial() {
  Kiln::Material* m = SharedMaterial();
  if (!m) return;
  // Both scales must be non-zero, as they are divisors below. At scale 4 by 2, density 1 becomes
  // 4, amplitude 0.1 becomes 0.05, current 1 becomes 0.25 and tiling 1 gives a main texture scale
  // of (2, 2).
  const Kiln::Vec2 scale = GetTransform().LossyScale();
  const float sx = scale.x, sy = scale.y;
  m->color = m->color.WithAlpha(Transparency);
  m->SetFloat("_Intensity", RefractionIntensity);
  m->SetVector("_Wave", {sx * WaveDensity, WaveAmplitude / sy, WaveSpeed, WaveEdgeSoftness});
  m->SetFloat("_Level", WaveBlendLevel);
  m->SetFloat("_Current", CurrentSpeed / sx);
  m->SetTextureScale("_MainTex", {sy * TextureTilling, sx / sy});
  m->SetTextureScale("_Refraction", {sx * BumpMapTilling, sy * BumpMapTilling});
}

void Water2DMaterialScaler::UpdateShader() {
  Kiln::Material* m = SharedMaterial();
  if (!m) return;
  SetKeyword(*m, kDisableWaves, DISABLE_WAVES);
  SetKeyword(*m, kDisableRefraction, DISABLE_REFRACTION);
}

void Water2DMaterialScaler::SetKeyword(Kiln::Material& material, const std::string& keyword, bool state) {
  // Touches the material only when the state differs, so repeated calls each frame change nothing.
  if (state && !material.IsKeywordEnabled(keyword)) {
    material.EnableKeyword(keyword);
  } else if (!state && material.IsKeywordEnabled(keyword)) {
    material.DisableKeyword(keyword);
  }
}

}  // namespace App::Water
