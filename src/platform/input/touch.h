#pragma once

#include "platform/core/vector_math.h"

namespace Kiln {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in this frame. Positions are logical screen pixels, y down.
struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;  // movement since the previous frame; zero in the frame it began
  TouchPhase phase = TouchPhase::Began;
};

// A raw finger event, as the platform or a script reports it.
enum class TouchAction { Down, Move, Up, Cancel };

}  // namespace Kiln
