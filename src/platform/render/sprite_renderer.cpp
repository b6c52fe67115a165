#include "platform/render/sprite_renderer.h"
