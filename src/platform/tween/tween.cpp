#include "platform/tween/tween.h"
