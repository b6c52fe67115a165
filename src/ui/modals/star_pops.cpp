/*
 * Animates stars by scaling their rectangles over time. Play resets the timer and hides the earned
 * stars, and Update then advances the timer and derives each star's scale from it, so calling Play
 * again simply starts over.
 */
#include "ui/modals/star_pops.h"

#include <algorithm>

#include "platform/audio/audio_source_component.h"
#include "platform/core/frame_loop.h"
#include "platform/di/container.h"
#include "platform/scene/clone_map.h"
#include "platform/ui/rect_transform.h"

namespace UI::Modals {

void StarPops::Construct(Kiln::Container& container) {
  _audioService = container.TryResolve<Services::Audio::IAudioService>();
}

void StarPops::Play(int count) {
  // Taken once, before the first scaling: a later Play may find the stars hidden or swollen, and
  // those sizes must not become the full ones.
  if (!_sized) {
    for (size_t i = 0; i < _stars.size(); ++i) _sizes[i] = _stars[i]->GetRectTransform()->sizeDelta;
    _sized = true;
  }
  _count = std::clamp(count, 0, static_cast<int>(_stars.size()));
  _popped = 0;
  _time = 0.0f;
  for (int i = 0; i < static_cast<int>(_stars.size()); ++i) SetScale(i, i < _count ? 0.0f : 1.0f);
}

void StarPops::Update() {
  if (_popped == _count && _time > kFirstDelay + kInterval * static_cast<float>(_count) + kSettleSeconds) return;
  _time += Kiln::FrameLoop::Current()->Time().deltaTime;
  for (int i = 0; i < _count; ++i) {
    const float since = _time - kFirstDelay - kInterval * static_cast<float>(i);
    // Later stars start later still, so none of them is due either.
    if (since < 0.0f) break;
    if (i == _popped) {
      ++_popped;
      if (_audioService) {
        if (auto* source = _audioService->GetSource(Services::Audio::AudioSourceType::StarPop)) source->Play();
      }
    }
    // Halfway, at 0.1 s, settle is 0.5 and the scale 1.35 - 0.35 * 0.5 = 1.175.
    const float settle = std::min(1.0f, since / kSettleSeconds);
    SetScale(i, kSwell + (1.0f - kSwell) * settle);
  }
}

void StarPops::SetScale(int star, float scale) { _stars[star]->GetRectTransform()->sizeDelta = _sizes[star] * scale; }

void StarPops::RemapReferences(const Kiln::CloneMap& map) {
  for (Kiln::Image*& star : _stars) star = map.Map(star);
}

}  // namespace UI::Modals
