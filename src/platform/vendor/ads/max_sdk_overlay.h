#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/render/color.h"
#include "platform/scene/component.h"
#include "platform/vendor/ads/max_sdk.h"

namespace Kiln {
class Scene;
class Text;
class Transform;
}  // namespace Kiln

// The test network's overlays, built with the engine's interface toolkit. Sizes are canvas units
// of the 720x1280 reference screen.
namespace Kiln::Max::Overlay {

inline constexpr const char* kCloseButtonName = "MaxAdCloseButton";
inline constexpr const char* kLearnMoreButtonName = "MaxAdLearnMoreButton";
inline constexpr const char* kCountdownName = "MaxAdCountdown";
inline constexpr const char* kDebuggerCloseButtonName = "MaxDebuggerCloseButton";
inline constexpr const char* kDebuggerLinesName = "MaxDebuggerLines";
inline constexpr float kBannerHeight = 110.0f;

// Counts real (unscaled) seconds down in its label, as "<running> N s"; at zero it shows `ended`
// and calls `onEnded` once.
class Countdown : public ComponentOf<Countdown> {
 public:
  double remaining = 0.0;
  Text* label = nullptr;
  std::string running;
  std::string ended;
  std::function<void()> onEnded;

  void Start() override { Show(); }
  void Update() override;
  bool HasEnded() const { return _ended; }

 private:
  void Show();
  bool _ended = false;
};

// The root of the overlays: a stretched canvas drawn above every other.
GameObject& BuildCanvas(Scene& scene);

struct FullScreenAdActions {
  std::function<void()> onClick;
  std::function<void()> onClose;
  std::function<void()> onCountdownEnded;
};
// A full-screen ad covering the canvas: title, ad unit, the reward (rewarded ads), a "Learn more"
// button, the countdown and a close button in the upper right corner.
GameObject& BuildFullScreenAd(Transform& canvas, AdFormat format, const std::string& adUnitId, double seconds,
                              const MaxReward& reward, FullScreenAdActions actions);

// A hidden banner strip along the bottom (or top) edge with the test ad at its centre, on a
// transparent background.
GameObject& BuildBanner(Transform& canvas, const std::string& adUnitId, BannerPosition position);
void SetBannerBackground(GameObject& banner, Color color);

// The debugger panel: a title, a list of lines (FillDebugger) and a close button.
GameObject& BuildDebugger(Transform& canvas, std::function<void()> onClose);
void FillDebugger(GameObject& debugger, const std::vector<std::string>& lines);

}  // namespace Kiln::Max::Overlay
