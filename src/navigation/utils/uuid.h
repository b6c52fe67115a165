#pragma once

#include <string>

namespace Corvel::Navigation::Utils {

// A fresh random (version 4) UUID in its canonical form: 36 lower-case characters with hyphens.
// Drawn from its own generator, so that navigating never disturbs the game's seeded random numbers.
std::string NewUuid();

}  // namespace Corvel::Navigation::Utils
