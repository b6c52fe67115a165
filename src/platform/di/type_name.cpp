/*
 * Turns std::type_index values into readable names by demangling them through the C++ ABI, falling
 * back to the raw name, and cuts off the namespaces for the short form.
 */
#include "platform/di/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Kiln {

std::string TypeName(std::type_index type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(std::type_index type) {
  std::string full = TypeName(type);
  // Strip template arguments' namespaces too? Keep it simple: the last qualified segment.
  size_t depth = 0, cut = 0;
  // Only a "::" outside angle brackets moves the cut: Kiln::Box<Kiln::Item> sets it to 6 and gives
  // Box<Kiln::Item>.
  for (size_t i = 0; i < full.size(); ++i) {
    char c = full[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 2;
  }
  return full.substr(cut);
}

}  // namespace Kiln
