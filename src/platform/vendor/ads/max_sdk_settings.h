#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Kiln::Max {

// Error codes the test network reports.
inline constexpr int kNoFillErrorCode = 204;
inline constexpr int kAdNotReadyErrorCode = -24;
inline constexpr int kFullScreenAdAlreadyShowingErrorCode = -23;
inline constexpr int kSdkNotInitializedErrorCode = -5601;

// What a rewarded ad grants; its text form is "<amount> <label>".
struct MaxReward {
  std::string label;
  int amount = 0;
  std::string ToString() const { return std::to_string(amount) + " " + label; }
};

// How the test ad network behaves. Changed at any time; each load and show reads it anew.
struct MaxSdkSettings {
  // Share of loads that bring an ad: 0 makes every load fail, 1 fill.
  float fillRate = 1.0f;
  // The codes failed loads report, in turn.
  std::vector<int> failureCodes{kNoFillErrorCode};
  // Real seconds from a load request (or the start of initialization) to its answer.
  double loadLatencySeconds = 0.5;
  // When set, every show fails to display with this code and the ad is used up.
  std::optional<int> displayFailureCode;
  // Real seconds a full-screen ad counts down; a rewarded ad grants its reward at the end.
  double interstitialSeconds = 5.0;
  double rewardedSeconds = 10.0;
  MaxReward reward{"coins", 10};
  bool hasUserConsent = false;
  // Seeds the draws that decide which loads fill.
  uint64_t seed = 1;
};

}  // namespace Kiln::Max
