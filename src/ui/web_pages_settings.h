#pragma once

#include <string>

namespace UI {

// Where the game's own web pages (privacy policy, terms of use) are published: the site's base
// address, e.g. "https://example.org/chainburst". Bound in a container by the app shell.
struct WebPagesSettings {
  static constexpr const char* kPrivacyPolicyPath = "/privacy-policy.html";
  static constexpr const char* kTermsOfUsePath = "/terms-of-use.html";

  std::string baseUrl;

  // The base address followed by `path` (one '/' between them however the base ends). Throws
  // std::invalid_argument when no base address is set, as a page address needs one.
  std::string PageUrl(const std::string& path) const;
};

}  // namespace UI
