#include "platform/render/camera.h"
