#pragma once

#include <string>
#include <vector>

namespace Kiln {

// Named sorting layers, drawn in the order they are listed; "Default" always exists. A renderer on
// a layer that is not listed is drawn with "Default".
class SortingLayers {
 public:
  static constexpr const char* kDefault = "Default";

  // Replaces the list; "Default" is put first when it is missing. Throws std::invalid_argument on
  // a repeated name.
  static void SetLayers(std::vector<std::string> names);
  static const std::vector<std::string>& Layers();
  static bool Exists(const std::string& name);
  // The position of the layer in the drawing order (that of "Default" for an unknown name).
  static int Value(const std::string& name);
};

}  // namespace Kiln
