#pragma once

#include <string>
#include <typeindex>

namespace Kiln {

// The readable name of a type ("Services::GameService").
std::string TypeName(std::type_index type);

template <class T>
std::string TypeName() {
  return TypeName(std::type_index(typeid(T)));
}

// The name without namespaces ("GameService").
std::string ShortTypeName(std::type_index type);

}  // namespace Kiln
