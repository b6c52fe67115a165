#include "platform/ui/event_system.h"
