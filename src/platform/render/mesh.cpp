#include "platform/render/mesh.h"
