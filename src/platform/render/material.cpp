#include "platform/render/material.h"
