#pragma once

#include <filesystem>

namespace TestSupport {

// Writes a fresh self-signed certificate for the address 127.0.0.1 and its private key as PEM
// files. The certificate is its own authority: a CA bundle holding it verifies the peer.
struct SelfSignedCertificate {
  explicit SelfSignedCertificate(const std::filesystem::path& folder);
  std::filesystem::path certificatePath;
  std::filesystem::path keyPath;
};

}  // namespace TestSupport
