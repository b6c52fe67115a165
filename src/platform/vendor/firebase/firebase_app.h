#pragma once

#include <string>

#include "platform/async/task.h"
#include "platform/vendor/firebase/dependency_status.h"

namespace Kiln::Firebase {

// Stand-in for the Firebase SDK's application object. On this desktop build there are no Google
// Play services to check, so the dependency check reports what it is told to (Available unless a
// test says otherwise), after as many frames as it is told to. Creating the default app records
// it and says so in the log, as the SDK's own start-up does.
class FirebaseApp {
 public:
  static constexpr const char* kDefaultAppName = "[DEFAULT]";

  // Checks (and would fix) the SDK's platform dependencies; completes with their status.
  static Task<DependencyStatus> CheckAndFixDependenciesAsync();
  // Creates the default app; when it exists already, that one is returned.
  static FirebaseApp& Create();
  // The default app, or nullptr before Create.
  static FirebaseApp* DefaultInstance();

  const std::string& Name() const { return _name; }

  // Test controls: the status the next checks report and how many frames they take.
  static void SetDependencyCheckResult(DependencyStatus status, int frames = 0);
  // Forgets the default app and restores an immediate Available check.
  static void Reset();

  explicit FirebaseApp(std::string name) : _name(std::move(name)) {}

 private:
  std::string _name;
};

}  // namespace Kiln::Firebase
