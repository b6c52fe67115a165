#pragma once

namespace App {

// Fired once, at the end of a successful bootstrap sequence.
struct AppBootstrappedSignal {};

}  // namespace App
