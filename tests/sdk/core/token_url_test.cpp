/*
 * Checks which addresses may be sent the token: https ones, and http ones only on loopback hosts.
 * CanCarryToken judges the URL alone, while CheckTokenUrl also logs a refusal under the setting's
 * name.
 */
#include "sdk/core/utils/token_url.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace {

using KestrelSdk::Core::Utils::CanCarryToken;
using KestrelSdk::Core::Utils::CheckTokenUrl;

TEST(TokenUrlTest, OnlyHttpsOrLoopbackAddressesMayCarryTheToken) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://siphon.example.com", true},
      {"HTTPS://siphon.example.com/api", true},
      {"https://user@siphon.example.com:8443", true},
      {"http://127.0.0.1:8080", true},
      {"http://127.12.0.3/x", true},
      {"http://localhost:9000", true},
      {"http://[::1]:9000/x", true},
      {"http://siphon.example.com", false},
      {"http://127.0.0.1.evil.example/x", false},
      {"http://128.0.0.1", false},
      {"http://127.0.0.256", false},
      {"http://127.0.0", false},
      {"http://localhost.evil.example", false},
      {"http://evil.example/?127.0.0.1", false},
      {"http://127.0.0.1@evil.example", false},
      {"ftp://127.0.0.1", false},
      {"https://", false},
      {"siphon.example.com", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CanCarryToken(c.url), c.allowed) << c.url;
}

TEST(TokenUrlTest, ARefusedUrlIsOneErrorNamingTheSetting) {
  TestSupport::LogCapture logs;
  EXPECT_TRUE(CheckTokenUrl("prismBaseUrl", "https://prism.example.com"));
  EXPECT_TRUE(logs.Lines().empty());
  EXPECT_FALSE(CheckTokenUrl("prismBaseUrl", "http://prism.example.com"));
  ASSERT_EQ(logs.Lines().size(), 1u);
  EXPECT_EQ(logs.Lines()[0].rfind("[error] Setting \"prismBaseUrl\" must be an https:// address", 0), 0u) << logs.Lines()[0];
}

}  // namespace
