/*
 * Looks parameters up with find, so a name that was never set yields the fallback, or a (1, 1)
 * scale, without adding an entry to the map.
 */
#include "platform/render/material.h"

namespace Kiln {

float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = _floats.find(name);
  return it == _floats.end() ? fallback : it->second;
}

Vec4 Material::GetVector(const std::string& name, Vec4 fallback) const {
  auto it = _vectors.find(name);
  return it == _vectors.end() ? fallback : it->second;
}

Vec2 Material::GetTextureScale(const std::string& name) const {
  auto it = _textureScales.find(name);
  return it == _textureScales.end() ? Vec2{1.0f, 1.0f} : it->second;
}

}  // namespace Kiln
