#include "platform/render/screen.h"
