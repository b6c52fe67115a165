#include "platform/json/json_tree.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/json/json_walk.h"

namespace Kiln {
namespace {

// Builds the copy as the walk meets each value. Every container gets its final capacity when it
// is made, so adding a member never moves or copies the members before it.
template <class BasicJson>
class TreeCopier {
 public:
  using Key = typename BasicJson::object_t::key_type;
  using Object = typename BasicJson::object_t;
  using Array = typename BasicJson::array_t;

  void Value(const BasicJson& value, const Key* key, size_t, size_t depth) {
    BasicJson* placed = depth == 0 ? &(_root = Made(value)) : Place(*_path[depth - 1], key, Made(value));
    if (value.is_structured() && !value.empty()) _path.push_back(placed);
  }

  void End(const BasicJson&, size_t) { _path.pop_back(); }

  BasicJson Result() { return std::move(_root); }

 private:
  // A scalar as it is (copying one does not recurse); an empty container of the value's kind.
  static BasicJson Made(const BasicJson& value) {
    if (value.is_object()) {
      BasicJson object = BasicJson::object();
      auto& members = object.template get_ref<Object&>();
      if constexpr (requires { members.reserve(size_t{}); }) members.reserve(value.size());
      return object;
    }
    if (value.is_array()) {
      BasicJson array = BasicJson::array();
      array.template get_ref<Array&>().reserve(value.size());
      return array;
    }
    return value;
  }

  static BasicJson* Place(BasicJson& parent, const Key* key, BasicJson value) {
    if (!key) {
      auto& items = parent.template get_ref<Array&>();
      items.push_back(std::move(value));
      return &items.back();
    }
    auto& members = parent.template get_ref<Object&>();
    if constexpr (requires { typename Object::Container; }) {
      // An ordered object's names are distinct already: no search for them.
      return &static_cast<typename Object::Container&>(members).emplace_back(*key, std::move(value)).second;
    } else {
      return &members.emplace(*key, std::move(value)).first->second;
    }
  }

  BasicJson _root;
  std::vector<BasicJson*> _path;
};

template <class BasicJson>
class DepthMeter {
 public:
  using Key = typename BasicJson::object_t::key_type;

  void Value(const BasicJson& value, const Key*, size_t, size_t depth) {
    if (value.is_structured()) _depth = std::max(_depth, depth + 1);
  }
  void End(const BasicJson&, size_t) {}

  size_t Depth() const { return _depth; }

 private:
  size_t _depth = 0;
};

}  // namespace

template <class BasicJson>
BasicJson CopyJson(const BasicJson& value) {
  TreeCopier<BasicJson> copier;
  JsonDetail::WalkJson(value, copier);
  return copier.Result();
}

template <class BasicJson>
size_t JsonDepth(const BasicJson& value) {
  DepthMeter<BasicJson> meter;
  JsonDetail::WalkJson(value, meter);
  return meter.Depth();
}

template nlohmann::json CopyJson<nlohmann::json>(const nlohmann::json&);
template nlohmann::ordered_json CopyJson<nlohmann::ordered_json>(const nlohmann::ordered_json&);
template size_t JsonDepth<nlohmann::json>(const nlohmann::json&);
template size_t JsonDepth<nlohmann::ordered_json>(const nlohmann::ordered_json&);

}  // namespace Kiln
