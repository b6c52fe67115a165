#include "platform/render/mesh_renderer.h"
