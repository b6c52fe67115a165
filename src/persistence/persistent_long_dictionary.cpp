/*
 * Reads stored text as a 64-bit integer; text the parser refuses becomes 0.
 */
#include "persistence/persistent_long_dictionary.h"

namespace Utils::Persistent {

int64_t PersistentLongDictionary::ConvertFromString(const std::string& text) {
  int64_t value = 0;
  return Base::ParseInvariant(text, value) ? value : 0;
}

}  // namespace Utils::Persistent
