#include "platform/render/particle_system.h"
