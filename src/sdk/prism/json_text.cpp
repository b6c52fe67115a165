#include "sdk/prism/json_text.h"

namespace KestrelSdk::Prism {

std::string JsonText(const Json& value) {
  try {
    switch (value.type()) {
      case Json::value_t::string: return value.get<std::string>();
      case Json::value_t::boolean: return value.get<bool>() ? "True" : "False";
      case Json::value_t::null: return "";
      case Json::value_t::object:
      case Json::value_t::array: return value.dump(2);
      default: return value.dump();
    }
  } catch (const std::exception&) {
    return "";
  }
}

}  // namespace KestrelSdk::Prism
