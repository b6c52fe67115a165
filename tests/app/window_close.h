#pragma once

#include <string>

namespace TestSupport {

// Asks the window `window` (an X window id) on `display` to close, as a window manager does when
// the person clicks its close button: a WM_DELETE_WINDOW message. False when the display cannot
// be reached.
bool RequestWindowClose(const std::string& display, unsigned long window);

}  // namespace TestSupport
