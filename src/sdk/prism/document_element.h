#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/prism/prism_json.h"

namespace KestrelSdk::Prism {

// One value inside a Prism document, with the path that leads to it from the document's root
// ("remote_config.parameters[2].conditions[0]"). Every read checks the kind of the value and
// throws PrismDocumentError naming the path and what was wrong.
//
// Integer, number and boolean reads take a JSON value of their kind or a text that converts to
// one (never null); string reads take a JSON string, and null as the empty string.
class DocumentElement {
 public:
  // The document itself; `value` must outlive the element and everything read from it.
  explicit DocumentElement(const Json& value) : DocumentElement(value, "") {}

  // The member `key` of this object; a missing member is an error.
  DocumentElement Member(std::string_view key) const;
  bool HasMember(std::string_view key) const;

  int32_t Int() const;
  float Float() const;
  bool Bool() const;
  std::string String() const;
  // The elements of an array (not null).
  std::vector<DocumentElement> Array() const;
  // A copy of the value to keep after the document is gone, made without recursion at any depth.
  Json Copy() const;

  const Json& Value() const { return _value; }
  const std::string& Path() const { return _path; }
  [[noreturn]] void Fail(const std::string& problem) const;

 private:
  DocumentElement(const Json& value, std::string path) : _value(value), _path(std::move(path)) {}
  void ExpectObject() const;

  const Json& _value;
  std::string _path;
};

}  // namespace KestrelSdk::Prism
