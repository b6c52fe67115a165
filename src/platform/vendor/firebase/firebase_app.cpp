/*
 * Keeps the simulated dependency check and the default app in one static state. The test controls
 * set the status and frame count that later checks start with, and Create fills the app slot once
 * until Reset empties it.
 */
#include "platform/vendor/firebase/firebase_app.h"

#include <memory>

#include "platform/async/awaitables.h"
#include "platform/core/log.h"

namespace Kiln::Firebase {
namespace {

struct State {
  DependencyStatus status = DependencyStatus::Available;
  int frames = 0;
  std::unique_ptr<FirebaseApp> defaultApp;
};

State& GetState() {
  static State state;
  return state;
}

// Takes its settings by value, so a check under way keeps its status and length when they are
// changed or reset. With 0 frames it completes without waiting for one.
Task<DependencyStatus> Check(DependencyStatus status, int frames) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  co_return status;
}

}  // namespace

Task<DependencyStatus> FirebaseApp::CheckAndFixDependenciesAsync() {
  return Check(GetState().status, GetState().frames);
}

FirebaseApp& FirebaseApp::Create() {
  State& state = GetState();
  if (!state.defaultApp) {
    state.defaultApp = std::make_unique<FirebaseApp>(kDefaultAppName);
    Log::Info(std::string("Firebase app ") + kDefaultAppName + " created");
  }
  return *state.defaultApp;
}

FirebaseApp* FirebaseApp::DefaultInstance() { return GetState().defaultApp.get(); }

void FirebaseApp::SetDependencyCheckResult(DependencyStatus status, int frames) {
  GetState().status = status;
  GetState().frames = frames;
}

void FirebaseApp::Reset() {
  State& state = GetState();
  state.status = DependencyStatus::Available;
  state.frames = 0;
  // Destroys the app, so references from Create and pointers from DefaultInstance end here.
  state.defaultApp.reset();
}

}  // namespace Kiln::Firebase
