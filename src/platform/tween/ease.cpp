#include "platform/tween/ease.h"
