#include "platform/ui/grid_layout_group.h"
