#include "platform/ui/image.h"
