#include "platform/ui/canvas.h"
