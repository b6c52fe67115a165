#include "platform/json/json_reader.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Kiln {
namespace {

// Receives nlohmann's parser events (the parser itself keeps its nesting on a heap stack) and
// builds the value bottom up: a container is made only once its last child is complete, so no
// complete member is ever copied when a container grows.
template <class BasicJson>
class TreeBuilder {
 public:
  using number_integer_t = typename BasicJson::number_integer_t;
  using number_unsigned_t = typename BasicJson::number_unsigned_t;
  using number_float_t = typename BasicJson::number_float_t;
  using string_t = typename BasicJson::string_t;
  using binary_t = typename BasicJson::binary_t;
  using Object = typename BasicJson::object_t;

  bool null() { return Add(BasicJson(nullptr)); }
  bool boolean(bool value) { return Add(BasicJson(value)); }
  bool number_integer(number_integer_t value) { return Add(BasicJson(value)); }
  bool number_unsigned(number_unsigned_t value) { return Add(BasicJson(value)); }
  bool number_float(number_float_t value, const string_t&) { return Add(BasicJson(value)); }
  bool string(string_t& value) { return Add(BasicJson(std::move(value))); }
  bool binary(binary_t& value) { return Add(BasicJson::binary(std::move(value))); }

  bool start_object(size_t) {
    _open.emplace_back();
    return true;
  }
  bool key(string_t& name) {
    _open.back().keys.push_back(std::move(name));
    return true;
  }
  bool end_object() {
    Open done = TakeOpen();
    BasicJson object = BasicJson::object();
    auto& members = object.template get_ref<Object&>();
    if constexpr (requires { typename Object::Container; }) {
      // An ordered object is a vector of members: reserved, it never copies one as it grows, and
      // an index of the names finds a repeated one without a search through the vector.
      auto& list = static_cast<typename Object::Container&>(members);
      list.reserve(done.values.size());
      std::unordered_map<std::string_view, size_t> places;
      for (size_t i = 0; i < done.values.size(); ++i) {
        const auto [place, added] = places.try_emplace(done.keys[i], list.size());
        if (added) {
          list.emplace_back(done.keys[i], std::move(done.values[i]));
        } else {
          list[place->second].second = std::move(done.values[i]);
        }
      }
    } else {
      for (size_t i = 0; i < done.values.size(); ++i) members[std::move(done.keys[i])] = std::move(done.values[i]);
    }
    return Add(std::move(object));
  }
  bool start_array(size_t) {
    _open.emplace_back();
    return true;
  }
  bool end_array() {
    BasicJson array = BasicJson::array();
    array.template get_ref<typename BasicJson::array_t&>() = std::move(TakeOpen().values);
    return Add(std::move(array));
  }

  // Throws the error as nlohmann's own parser does.
  [[noreturn]] bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& error) {
    switch ((error.id / 100) % 100) {
      case 1: throw *static_cast<const nlohmann::detail::parse_error*>(&error);
      case 4: throw *static_cast<const nlohmann::detail::out_of_range*>(&error);
      default: throw error;
    }
  }

  BasicJson Result() { return std::move(_result); }

 private:
  // An array or object whose end has not been read yet: its members' names and values so far.
  struct Open {
    std::vector<string_t> keys;
    std::vector<BasicJson> values;
  };

  Open TakeOpen() {
    Open open = std::move(_open.back());
    _open.pop_back();
    return open;
  }

  bool Add(BasicJson value) {
    if (_open.empty()) {
      _result = std::move(value);
    } else {
      _open.back().values.push_back(std::move(value));
    }
    return true;
  }

  std::vector<Open> _open;
  BasicJson _result;
};

}  // namespace

template <class BasicJson>
BasicJson ParseJson(std::string_view text) {
  TreeBuilder<BasicJson> builder;
  BasicJson::sax_parse(text.begin(), text.end(), &builder);
  return builder.Result();
}

template nlohmann::json ParseJson<nlohmann::json>(std::string_view);
template nlohmann::ordered_json ParseJson<nlohmann::ordered_json>(std::string_view);

}  // namespace Kiln
