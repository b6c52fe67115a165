#include "platform/render/sorting_layers.h"
