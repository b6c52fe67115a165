/*
 * Turns a JSON file into values that are checked as they are read; a failed check becomes a
 * ConfigError that says where the value sits. Load parses the text and keeps the document. Root
 * hands out a JsonValue that refers into it, and Member and Array make further ones, each
 * extending the path by a name or an index. A JsonValue holds a reference, so the document must
 * outlive the values taken from it.
 */
#include "configs/json_asset.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/json/json_nesting.h"

namespace Configs {
namespace {

std::string KindOf(const nlohmann::json& value) {
  if (value.is_null()) return "null";
  if (value.is_boolean()) return "a boolean";
  // Integers are tested before numbers because is_number holds for both.
  if (value.is_number_integer()) return "an integer";
  if (value.is_number()) return "a number";
  if (value.is_string()) return "a string";
  if (value.is_array()) return "an array";
  return "an object";
}

// Walks a document that failed to parse and remembers the member being read when it failed, so
// the error can name it ("platforms[1].position[0]") as every later read error does.
class ErrorLocator : public nlohmann::json_sax<nlohmann::json> {
 public:
  // Joins the open containers from the outermost inwards. An object whose first key has not been
  // read yet has an empty key and adds nothing.
  std::string Path() const {
    std::string path;
    for (const Step& step : _steps) {
      if (step.isArray) {
        path += "[" + std::to_string(step.index) + "]";
      } else if (!step.key.empty()) {
        path += (path.empty() ? "" : ".") + step.key;
      }
    }
    return path;
  }

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override {
    _steps.push_back({false, 0, ""});
    return true;
  }
  bool key(string_t& name) override {
    // A key is announced only inside an open object, so the top step is that object; the new name
    // replaces the previous member's.
    _steps.back().key = name;
    return true;
  }
  bool end_object() override { return End(); }
  bool start_array(std::size_t) override {
    _steps.push_back({true, 0, ""});
    return true;
  }
  bool end_array() override { return End(); }
  // Returning false ends the parse with the steps left as they stood, which is what Path reads.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  struct Step {
    bool isArray;
    size_t index;
    std::string key;
  };
  // A value was read: an array moves on to its next element (the failing value is read before
  // it is announced, so the index then names it).
  bool Value() {
    if (!_steps.empty() && _steps.back().isArray) ++_steps.back().index;
    return true;
  }
  // A closed container was itself a value of the one around it, so after the pop an outer array
  // moves on: once [[1,2] has been read, the outer index is 1.
  bool End() {
    _steps.pop_back();
    return Value();
  }
  std::vector<Step> _steps;
};

}  // namespace

JsonValue::JsonValue(const nlohmann::json& value, std::string file, std::string path)
    : _value(value), _file(std::move(file)), _path(std::move(path)) {}

void JsonValue::Fail(const std::string& problem) const {
  std::string where = _path.empty() ? "the document" : "member \"" + _path + "\"";
  throw ConfigError(_file + ": " + where + ": " + problem);
}

void JsonValue::ExpectObject() const {
  if (!_value.is_object()) Fail("expected an object, found " + KindOf(_value));
}

// Unlike Member, this answers false for a value that is not an object instead of throwing.
bool JsonValue::HasMember(const std::string& name) const { return _value.is_object() && _value.contains(name); }

JsonValue JsonValue::Member(const std::string& name) const {
  ExpectObject();
  std::string path = _path.empty() ? name : _path + "." + name;
  auto it = _value.find(name);
  // The missing member has no JsonValue of its own, and Fail would name the parent object, so the
  // message is built here.
  if (it == _value.end()) throw ConfigError(_file + ": member \"" + path + "\" is missing");
  return JsonValue(*it, _file, path);
}

// Rejects extra members only; an absent one goes unnoticed until Member asks for it.
void JsonValue::ExpectOnlyMembers(const std::vector<std::string>& known) const {
  ExpectObject();
  for (auto it = _value.begin(); it != _value.end(); ++it) {
    if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
      std::string path = _path.empty() ? it.key() : _path + "." + it.key();
      throw ConfigError(_file + ": member \"" + path + "\" is not known");
    }
  }
}

int32_t JsonValue::Int() const {
  if (!_value.is_number_integer()) Fail("expected an integer, found " + KindOf(_value));
  // The parser stores non-negative integers as unsigned, so each form is compared in its own type:
  // 18446744073709551615 read as int64_t would turn into -1 and pass. 2147483648 fails here,
  // -2147483648 passes.
  if (_value.is_number_unsigned() ? _value.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())
                                  : (_value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                     _value.get<int64_t>() > std::numeric_limits<int32_t>::max())) {
    Fail("expected a 32-bit integer, found " + _value.dump());
  }
  return static_cast<int32_t>(_value.get<int64_t>());
}

bool JsonValue::Bool() const {
  if (!_value.is_boolean()) Fail("expected true or false, found " + _value.dump());
  return _value.get<bool>();
}

float JsonValue::Float() const {
  if (!_value.is_number()) Fail("expected a number, found " + KindOf(_value));
  double number = _value.get<double>();
  // Tested after narrowing: 1e39 is finite as a double but infinite as a float.
  if (!std::isfinite(static_cast<float>(number))) Fail("expected a finite number, found " + _value.dump());
  return static_cast<float>(number);
}

std::string JsonValue::String() const {
  if (!_value.is_string()) Fail("expected a string, found " + KindOf(_value));
  return _value.get<std::string>();
}

std::filesystem::path JsonValue::PathInside(const std::filesystem::path& folder) const {
  std::filesystem::path path = String();
  // Works on the text alone. Normalising turns "a/../../x" into "../x", which is refused, while
  // "a/../x" becomes "x" and passes; a name that merely begins with two dots is refused too. The
  // path returned is the authored one, not the normalised one.
  if (path.empty() || path.is_absolute() || path.lexically_normal().string().starts_with("..")) {
    Fail("expected a path under " + folder.string());
  }
  return path;
}

std::vector<JsonValue> JsonValue::Array() const {
  if (!_value.is_array()) Fail("expected an array, found " + KindOf(_value));
  std::vector<JsonValue> items;
  for (size_t i = 0; i < _value.size(); ++i) {
    items.emplace_back(_value[i], _file, _path + "[" + std::to_string(i) + "]");
  }
  return items;
}

// Tests only the kind and the length, so callers may index up to count - 1. A string among the
// elements fails later, in Float, under its own index.
std::vector<JsonValue> JsonValue::Numbers(size_t count) const {
  std::string expected = "expected an array of " + std::to_string(count) + " numbers";
  if (!_value.is_array()) Fail(expected + ", found " + KindOf(_value));
  if (_value.size() != count) Fail(expected + ", found " + std::to_string(_value.size()) + " elements");
  return Array();
}

float JsonValue::FloatIn(float min, float max) const {
  float number = Float();
  if (number < min || number > max) {
    std::ostringstream text;
    // A stream prints 20 where std::to_string would print 20.000000.
    text << "expected a number from " << min << " to " << max << ", found " << number;
    Fail(text.str());
  }
  return number;
}

Kiln::Vec2 JsonValue::Vec2() const {
  auto v = Numbers(2);
  return {v[0].Float(), v[1].Float()};
}

Kiln::Vec3 JsonValue::Vec3() const {
  auto v = Numbers(3);
  return {v[0].Float(), v[1].Float(), v[2].Float()};
}

JsonAsset JsonAsset::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ConfigError(file.string() + ": cannot be read");
  // The whole text is kept because a failed parse reads it a second time below.
  std::stringstream text;
  text << in.rdbuf();
  try {
    return JsonAsset(Kiln::ParseNestingBounded<nlohmann::json>(text.str()), file.string());
  } catch (const Kiln::JsonNestingError& e) {
    throw ConfigError(file.string() + ": holds " + e.what());
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors and numbers out of range (1e999) alike: name the member where reading stopped.
    ErrorLocator locator;
    // This parse is run only for the steps it leaves behind, so its result is dropped. For {"a":
    // [1, 2, x]} two values have moved the index to 2 and the path is a[2]; a failure outside any
    // member leaves it empty.
    nlohmann::json::sax_parse(text.str(), &locator);
    const std::string path = locator.Path();
    const std::string where = path.empty() ? "" : " at member \"" + path + "\"";
    throw ConfigError(file.string() + ": not valid JSON" + where + " (" + e.what() + ")");
  }
}

}  // namespace Configs
