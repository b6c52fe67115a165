/*
 * Turns float colour channels into SDL's 8-bit ones.
 */
#pragma once

#include <SDL.h>

#include <cmath>

#include "platform/render/color.h"

namespace Kiln {

// Rounds instead of truncating: 0.5 gives 127.5, stored as 128.
inline Uint8 ToSdlChannel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

inline SDL_Color ToSdlColor(Color c) {
  return {ToSdlChannel(c.r), ToSdlChannel(c.g), ToSdlChannel(c.b), ToSdlChannel(c.a)};
}

}  // namespace Kiln
