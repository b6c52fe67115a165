#include "platform/render/renderer.h"
