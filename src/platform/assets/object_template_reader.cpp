/*
 * Turns a parsed JSON document into a tree of game objects, walking it depth first. Read checks
 * the root and creates it as a template; ReadObject then applies the members of one object, hands
 * its components to the readers registered under their type names, and calls itself for the
 * children. The readers sit in one shared table that RegisterComponent extends, so a component
 * type must be registered before a document that uses it is read. A failed check throws through
 * Fail, so the code after it can rely on what was checked.
 */
#include "platform/assets/object_template_reader.h"

#include <cmath>
#include <map>

#include "platform/assets/asset_error.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"

namespace Kiln {
namespace {

using Json = nlohmann::json;

// Carries the file and the current member path down the recursion for use in errors. `file` is a
// reference, so a Reading must not outlive the string given to Read.
struct Reading {
  const std::string& file;
  std::string where;  // the member path of the object being read ("" for the document)

  // At the root, "scale" stays "scale"; inside the first child it becomes "children[0].scale".
  std::string Member(const std::string& name) const { return where.empty() ? name : where + "." + name; }
};

// Declared ahead because ReadObject looks readers up, while the table's definition names
// ReadSpriteRenderer, which comes after it.
std::map<std::string, ObjectTemplateReader::ComponentReader>& Readers();

// Whole numbers such as 1 are accepted too, and converted to float.
Vec3 ReadVec3(const Json& value, const Reading& at, const std::string& name) {
  if (!value.is_array() || value.size() != 3 ||
      !std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); })) {
    ObjectTemplateReader::Fail(at.file, at.Member(name), "expected an array of 3 finite numbers");
  }
  return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// Expects `json` to be an object with a string "name": both callers check that, since they need
// the name to create `object`. Members are applied in the order below, whatever their order in the
// file, so a component reader runs after the active flag and placement are set and before the
// children are made.
void ReadObject(const Json& json, GameObject& object, const Reading& at) {
  static const std::vector<std::string> kKnown = {"name", "active", "position", "rotation", "scale", "components", "children"};
  // A misspelt key such as "postion" fails with its path instead of being ignored.
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (std::find(kKnown.begin(), kKnown.end(), it.key()) == kKnown.end()) {
      ObjectTemplateReader::Fail(at.file, at.Member(it.key()), "is not known");
    }
  }
  if (json.contains("active")) {
    if (!json["active"].is_boolean()) ObjectTemplateReader::Fail(at.file, at.Member("active"), "expected true or false");
    object.SetActive(json["active"].get<bool>());
  }
  Transform& transform = object.GetTransform();
  if (json.contains("position")) transform.SetLocalPosition(ReadVec3(json["position"], at, "position"));
  if (json.contains("rotation")) transform.SetLocalEulerAngles(ReadVec3(json["rotation"], at, "rotation"));
  if (json.contains("scale")) transform.SetLocalScale(ReadVec3(json["scale"], at, "scale"));
  if (json.contains("components")) {
    const Json& components = json["components"];
    if (!components.is_array()) ObjectTemplateReader::Fail(at.file, at.Member("components"), "expected an array");
    for (size_t i = 0; i < components.size(); ++i) {
      const std::string where = at.Member("components") + "[" + std::to_string(i) + "]";
      const Json& component = components[i];
      // The order of the tests matters: operator[] on a const object requires the key to exist, so
      // contains() has to come first.
      if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) {
        ObjectTemplateReader::Fail(at.file, where + ".type", "expected the component's type name");
      }
      const std::string type = component["type"].get<std::string>();
      auto reader = Readers().find(type);
      if (reader == Readers().end()) ObjectTemplateReader::Fail(at.file, where + ".type", "no component is named \"" + type + "\"");
      // The reader gets the whole component, "type" included, and has to check the other members
      // itself.
      reader->second(component, object, at.file, where);
    }
  }
  if (json.contains("children")) {
    const Json& children = json["children"];
    if (!children.is_array()) ObjectTemplateReader::Fail(at.file, at.Member("children"), "expected an array");
    for (size_t i = 0; i < children.size(); ++i) {
      const Reading child{at.file, at.Member("children") + "[" + std::to_string(i) + "]"};
      if (!children[i].is_object() || !children[i].contains("name") || !children[i]["name"].is_string()) {
        ObjectTemplateReader::Fail(at.file, child.Member("name"), "expected the object's name");
      }
      GameObject& made = GameObject::Create(children[i]["name"].get<std::string>(), &object.GetTransform());
      ReadObject(children[i], made, child);
    }
  }
}

// Members left out keep the values the new renderer starts with.
void ReadSpriteRenderer(const Json& json, GameObject& object, const std::string& file, const std::string& where) {
  auto& renderer = object.AddComponent<SpriteRenderer>();
  static const std::map<std::string, SpriteShape> kShapes = {
      {"Rect", SpriteShape::Rect}, {"RoundedRect", SpriteShape::RoundedRect}, {"Circle", SpriteShape::Circle},
      {"Ball", SpriteShape::Ball}};
  if (json.contains("shape")) {
    // A value that is not a string is treated like an unknown name, so both give the same error.
    auto shape = json["shape"].is_string() ? kShapes.find(json["shape"].get<std::string>()) : kShapes.end();
    if (shape == kShapes.end()) ObjectTemplateReader::Fail(file, where + ".shape", "expected Rect, RoundedRect, Circle or Ball");
    renderer.sprite = Sprite::Shape(shape->second);
  }
  if (json.contains("color")) {
    if (!json["color"].is_string()) ObjectTemplateReader::Fail(file, where + ".color", "expected a colour like \"#ffcc00\"");
    // Rethrown as an AssetError, so that the message names the file and member as well as the
    // colour problem.
    try {
      renderer.color = Color::FromHex(json["color"].get<std::string>());
    } catch (const std::invalid_argument& e) {
      ObjectTemplateReader::Fail(file, where + ".color", e.what());
    }
  }
  if (json.contains("size")) {
    const Json& size = json["size"];
    if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number()) {
      ObjectTemplateReader::Fail(file, where + ".size", "expected an array of 2 numbers");
    }
    renderer.size = {size[0].get<float>(), size[1].get<float>()};
  }
}

// The table is built on the first call, so a registration made while another source file's statics
// are initialised still finds it ready.
std::map<std::string, ObjectTemplateReader::ComponentReader>& Readers() {
  static std::map<std::string, ObjectTemplateReader::ComponentReader> readers = {
      {"SpriteRenderer", ReadSpriteRenderer}};
  return readers;
}

}  // namespace

// The caller gets either the finished template or an exception; on failure `root` is destroyed as
// the stack unwinds.
std::unique_ptr<GameObject> ObjectTemplateReader::Read(const Json& document, const std::string& file) {
  if (!document.is_object()) Fail(file, "", "expected an object");
  if (!document.contains("name") || !document["name"].is_string()) Fail(file, "name", "expected the object's name");
  std::unique_ptr<GameObject> root = GameObject::CreateTemplate(document["name"].get<std::string>());
  ReadObject(document, *root, Reading{file, ""});
  return root;
}

// Registering a type again replaces its earlier reader, the built-in one included.
void ObjectTemplateReader::RegisterComponent(const std::string& type, ComponentReader reader) {
  Readers()[type] = std::move(reader);
}

// An empty `member` stands for the document itself. Otherwise the text reads like:
// templates/coin.json: member "scale": expected an array of 3 finite numbers.
void ObjectTemplateReader::Fail(const std::string& file, const std::string& member, const std::string& problem) {
  throw AssetError(file + ": " + (member.empty() ? "the document" : "member \"" + member + "\"") + ": " + problem);
}

}  // namespace Kiln
