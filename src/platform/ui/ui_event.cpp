#include "platform/ui/ui_event.h"
