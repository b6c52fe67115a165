#pragma once

#include <nlohmann/json.hpp>

namespace KestrelSdk::Prism {

// The JSON values of Prism documents and remote values. Member order is kept, so an object read
// back as text lists its members as the document did.
using Json = nlohmann::ordered_json;

}  // namespace KestrelSdk::Prism
