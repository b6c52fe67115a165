/*
 * Reads stored text as a float; text the parser refuses becomes 0.
 */
#include "persistence/persistent_float_dictionary.h"

namespace Utils::Persistent {

float PersistentFloatDictionary::ConvertFromString(const std::string& text) {
  float value = 0;
  return Base::ParseInvariant(text, value) ? value : 0;
}

}  // namespace Utils::Persistent
