#pragma once

#include <string>

#include "platform/scene/component.h"

namespace Kiln {
class Material;
class MeshRenderer;
}  // namespace Kiln

namespace App::Water {

// Keeps the water material's shader parameters in step with the water object's world scale.
// Sits on the object with the MeshRenderer (after the component that adds it); with
// `DisableInGame` it only sets the sorting layer and switches itself off.
class Water2DMaterialScaler : public Kiln::ComponentOf<Water2DMaterialScaler> {
 public:
  static constexpr const char* kDisableWaves = "DISABLE_WAVES";
  static constexpr const char* kDisableRefraction = "DISABLE_REFRACTION";

  // Authored.
  std::string SortingLayerName = "Default";
  bool DisableInGame = false;
  bool UpdateEachFrame = false;
  float Transparency = 1.0f;
  float RefractionIntensity = 0.0f;
  float BumpMapTilling = 1.0f;
  float TextureTilling = 1.0f;
  float WaveDensity = 1.0f;
  float WaveAmplitude = 0.0f;
  float WaveSpeed = 0.0f;
  float WaveEdgeSoftness = 0.0f;
  float WaveBlendLevel = 0.0f;
  float CurrentSpeed = 0.0f;
  bool DISABLE_WAVES = false;
  bool DISABLE_REFRACTION = false;

  void Start() override;
  void Update() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

  void UpdateMaterial();
  void UpdateShader();
  static void SetKeyword(Kiln::Material& material, const std::string& keyword, bool state);

 private:
  Kiln::Material* SharedMaterial() const;

  Kiln::MeshRenderer* _renderer = nullptr;
};

}  // namespace App::Water
