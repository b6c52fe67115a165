#pragma once

#include <stdexcept>
#include <string>

namespace Kiln {

// An asset that cannot be found, read or decoded; the message names it and what went wrong.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The asset reference was destroyed while its asset loaded: the load ends without touching it.
class AssetReferenceDestroyed : public AssetError {
 public:
  explicit AssetReferenceDestroyed(const std::string& path)
      : AssetError(path + ": the reference was destroyed while its asset loaded") {}
};

}  // namespace Kiln
