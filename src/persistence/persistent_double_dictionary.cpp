/*
 * Reads stored text with the shared parser; text it refuses becomes 0.
 */
#include "persistence/persistent_double_dictionary.h"

namespace Utils::Persistent {

double PersistentDoubleDictionary::ConvertFromString(const std::string& text) {
  double value = 0;
  return Base::ParseInvariant(text, value) ? value : 0;
}

}  // namespace Utils::Persistent
