#include "platform/render/sprite.h"
