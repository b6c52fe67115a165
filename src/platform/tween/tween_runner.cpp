#include "platform/tween/tween_runner.h"
