#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/core/vector_math.h"
#include "platform/render/color.h"
#include "platform/render/texture.h"

namespace Kiln {

struct Vec4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
  constexpr bool operator==(const Vec4&) const = default;
};

// Surface settings of a mesh: a colour, an optional texture, and named parameters and keywords
// that its drawing reads. The mesh renderer uses the colour (alpha included) and, for an animated
// surface, the vector "_Wave" (density, amplitude, speed, edge softness) unless "DISABLE_WAVES" is on.
class Material {
 public:
  explicit Material(std::string name = "Material") : _name(std::move(name)) {}

  const std::string& Name() const { return _name; }
  Color color = kWhite;
  std::shared_ptr<const Texture> mainTexture;

  void SetFloat(const std::string& name, float value) { _floats[name] = value; }
  // `fallback` when the parameter was never set.
  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  bool HasFloat(const std::string& name) const { return _floats.contains(name); }

  void SetVector(const std::string& name, Vec4 value) { _vectors[name] = value; }
  Vec4 GetVector(const std::string& name, Vec4 fallback = {}) const;
  bool HasVector(const std::string& name) const { return _vectors.contains(name); }

  void SetTextureScale(const std::string& name, Vec2 scale) { _textureScales[name] = scale; }
  // (1, 1) when never set.
  Vec2 GetTextureScale(const std::string& name) const;

  void EnableKeyword(const std::string& keyword) { _keywords.insert(keyword); }
  void DisableKeyword(const std::string& keyword) { _keywords.erase(keyword); }
  bool IsKeywordEnabled(const std::string& keyword) const { return _keywords.contains(keyword); }

 private:
  std::string _name;
  std::map<std::string, float> _floats;
  std::map<std::string, Vec4> _vectors;
  std::map<std::string, Vec2> _textureScales;
  std::set<std::string> _keywords;
};

}  // namespace Kiln
