#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "configs/config_error.h"
#include "platform/core/vector_math.h"

namespace Configs {

// A value inside an authored JSON file, with the path that leads to it ("platforms[1].balls[0]").
// Every read checks the kind of the value and throws ConfigError naming the file, the member and
// what was expected.
class JsonValue {
 public:
  JsonValue(const nlohmann::json& value, std::string file, std::string path);

  // The member `name` of this object; a missing member is an error.
  JsonValue Member(const std::string& name) const;
  bool HasMember(const std::string& name) const;
  // The value itself, for readers that take any kind.
  const nlohmann::json& Json() const { return _value; }
  // Rejects members other than `known` (they are most likely misspellings).
  void ExpectOnlyMembers(const std::vector<std::string>& known) const;

  int32_t Int() const;
  bool Bool() const;
  float Float() const;
  // A number from `min` to `max`, both included.
  float FloatIn(float min, float max) const;
  std::string String() const;
  // A relative path inside `folder` (the path itself is returned relative); an empty, absolute or
  // climbing path ("../x") is an error naming `folder`.
  std::filesystem::path PathInside(const std::filesystem::path& folder) const;
  std::vector<JsonValue> Array() const;
  // The elements of an array of exactly `count` numbers (not yet read).
  std::vector<JsonValue> Numbers(size_t count) const;
  Kiln::Vec2 Vec2() const;
  Kiln::Vec3 Vec3() const;

  [[noreturn]] void Fail(const std::string& problem) const;

 private:
  void ExpectObject() const;

  const nlohmann::json& _value;
  std::string _file;
  std::string _path;
};

// A parsed JSON file; Root() reads it.
class JsonAsset {
 public:
  // Reads and parses `file`; an unreadable file or text that is not JSON is a ConfigError.
  static JsonAsset Load(const std::filesystem::path& file);
  // Values point into the asset's document, so only an asset that lives on can be read.
  JsonValue Root() const& { return JsonValue(_document, _file, ""); }
  JsonValue Root() const&& = delete;
  const std::string& File() const { return _file; }

 private:
  JsonAsset(nlohmann::json document, std::string file) : _document(std::move(document)), _file(std::move(file)) {}
  nlohmann::json _document;
  std::string _file;
};

}  // namespace Configs
