#include "platform/render/render_system.h"
