#pragma once

#include <string>

#include "sdk/prism/prism_json.h"

namespace KestrelSdk::Prism {

// The text form of a remote value: a string as it is, an integer in decimal digits, a fraction in
// its shortest decimal form, true and false as "True" and "False", null as the empty text, an
// object or array as its JSON text indented by two spaces per level. Never fails: a value that
// cannot be printed gives the empty text.
std::string JsonText(const Json& value);

}  // namespace KestrelSdk::Prism
