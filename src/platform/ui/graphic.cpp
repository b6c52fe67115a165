#include "platform/ui/graphic.h"
