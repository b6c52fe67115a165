#include "platform/ui/rect_transform.h"
