#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/prism/prism_json.h"

namespace KestrelSdk::Prism {
class DocumentElement;
}

namespace KestrelSdk::Prism::Parameters {

// A remote value: a JSON value, or no value at all. Immutable, so copies share the value.
// A plain text or integer is held as the JSON string or integer of the same content.
class ParameterVariant {
 public:
  // No value: StringValue is empty and LongValue is 0.
  ParameterVariant() = default;
  explicit ParameterVariant(Json value);
  // The member `key` of a document object, or no value when the object has no such member.
  static ParameterVariant FromMember(const DocumentElement& object, const std::string& key);

  // The held value, or nullptr when there is none.
  const Json* Value() const { return _value.get(); }

  // The text form: a string as it is, an integer's decimal digits, a fraction's decimal text,
  // "True" / "False", the empty text for null and no value, an object's or array's JSON text
  // indented by two spaces per level. Never fails.
  std::string StringValue() const;
  // The 64-bit integer form: an integer as it is, a fraction rounded half to even, a text parsed
  // as a decimal integer (white space and a sign allowed), 1 / 0 for true / false; 0 for
  // everything else and for whatever does not fit. Never fails.
  int64_t LongValue() const;

 private:
  std::shared_ptr<const Json> _value;
};

}  // namespace KestrelSdk::Prism::Parameters
