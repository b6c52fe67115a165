#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace Kiln {

class GameObject;

// Builds an object template from its JSON form:
//   {"name": "Coin", "active": true, "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z],
//    "components": [{"type": "SpriteRenderer", ...}], "children": [ ...objects... ]}
// Only "name" is required. Each component type is read by the reader registered for it; a
// malformed document is an AssetError naming the file and the member ("children[0].components[1].type").
class ObjectTemplateReader {
 public:
  // Reads the members of one component onto `object`; `file` and `where` (its member path) name
  // it in errors.
  using ComponentReader = std::function<void(const nlohmann::json& component, GameObject& object,
                                             const std::string& file, const std::string& where)>;

  static std::unique_ptr<GameObject> Read(const nlohmann::json& document, const std::string& file);
  // Makes `type` readable; the engine's own readers ("SpriteRenderer") are there from the start.
  static void RegisterComponent(const std::string& type, ComponentReader reader);
  // Throws the AssetError for `member` of `file`.
  [[noreturn]] static void Fail(const std::string& file, const std::string& member, const std::string& problem);
};

}  // namespace Kiln
