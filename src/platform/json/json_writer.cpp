/*
 * Serializes a JSON value by appending to one string while WalkJson visits the tree, so nesting
 * costs heap rather than call stack. For each value the walk calls Value, which writes the
 * separator, the member name and then the scalar or opening bracket; End later writes the closing
 * bracket. Both finish by checking the length, so an oversized text stops the walk early with an
 * exception.
 */
#include "platform/json/json_writer.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "platform/json/json_walk.h"

namespace Kiln {
namespace {

// Writes each value as the walk meets it: separators, line breaks and indentation as dump()
// puts them, scalars and member names by dump() itself (which does not recurse for them).
template <class BasicJson>
class TextWriter {
 public:
  using Key = typename BasicJson::object_t::key_type;

  TextWriter(std::string& out, const JsonWriteOptions& options) : _out(out), _options(options) {}

  void Value(const BasicJson& value, const Key* key, size_t index, size_t depth) {
    if (depth > 0) {
      if (index > 0) _out += ',';
      NewLine(depth);
    }
    if (key) {
      // Wrapping the name in a JSON string lets dump() add the quotes and escapes.
      _out += Scalar(BasicJson(*key));
      _out += _options.indent >= 0 ? ": " : ":";
    }
    // Empty containers are closed here, because the walk calls End only for those with children.
    if (value.is_object()) {
      _out += value.empty() ? "{}" : "{";
    } else if (value.is_array()) {
      _out += value.empty() ? "[]" : "[";
    } else {
      _out += Scalar(value);
    }
    CheckSize();
  }

  void End(const BasicJson& container, size_t depth) {
    NewLine(depth);
    _out += container.is_object() ? '}' : ']';
    CheckSize();
  }

 private:
  std::string Scalar(const BasicJson& value) const {
    return value.dump(-1, ' ', false,
                      _options.replaceInvalidUtf8 ? BasicJson::error_handler_t::replace : BasicJson::error_handler_t::strict);
  }

  void CheckSize() const {
    // Runs after the append, so the text may briefly exceed maxSize by what one call added.
    if (_out.size() > _options.maxSize) {
      throw std::length_error("JSON text longer than " + std::to_string(_options.maxSize) + " bytes");
    }
  }

  void NewLine(size_t depth) {
    if (_options.indent < 0) return;
    _out += '\n';
    // At depth 2 with indent 4 this adds 8 spaces; indent 0 gives bare line breaks.
    _out.append(depth * static_cast<size_t>(_options.indent), ' ');
  }

  std::string& _out;
  const JsonWriteOptions& _options;
};

}  // namespace

template <class BasicJson>
std::string WriteJson(const BasicJson& value, JsonWriteOptions options) {
  std::string out;
  TextWriter<BasicJson> writer(out, options);
  JsonDetail::WalkJson(value, writer);
  return out;
}

template std::string WriteJson<nlohmann::json>(const nlohmann::json&, JsonWriteOptions);
template std::string WriteJson<nlohmann::ordered_json>(const nlohmann::ordered_json&, JsonWriteOptions);

}  // namespace Kiln
