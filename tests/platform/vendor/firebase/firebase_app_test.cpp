#include "platform/vendor/firebase/firebase_app.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "support/test_engine.h"

using namespace Kiln;
using namespace Kiln::Firebase;

namespace {
class FirebaseAppTest : public ::testing::Test {
 protected:
  void TearDown() override { FirebaseApp::Reset(); }
  TestSupport::TestEngine engine;
};
}  // namespace

TEST_F(FirebaseAppTest, DependencyCheckReportsAvailableAtOnceByDefault) {
  Task<DependencyStatus> check = FirebaseApp::CheckAndFixDependenciesAsync();
  ASSERT_TRUE(check.IsCompleted());
  EXPECT_EQ(check.Result(), DependencyStatus::Available);
}

TEST_F(FirebaseAppTest, DependencyCheckReportsTheStatusSetAfterItsFrames) {
  // The result has to be set before the check starts. With a delay of 2 the task is still open
  // after the first frame and completes in the second.
  FirebaseApp::SetDependencyCheckResult(DependencyStatus::UnavilableMissing, 2);
  Task<DependencyStatus> check = FirebaseApp::CheckAndFixDependenciesAsync();
  engine->RunFrame();
  EXPECT_FALSE(check.IsCompleted());
  engine->RunFrame();
  ASSERT_TRUE(check.IsCompleted());
  EXPECT_EQ(check.Result(), DependencyStatus::UnavilableMissing);
}

TEST_F(FirebaseAppTest, StatusNamesAreTheSdkNames) {
  EXPECT_EQ(DependencyStatusName(DependencyStatus::Available), "Available");
  EXPECT_EQ(DependencyStatusName(DependencyStatus::UnavailableUpdaterequired), "UnavailableUpdaterequired");
  EXPECT_EQ(DependencyStatusName(DependencyStatus::UnavailableOther), "UnavailableOther");
  EXPECT_EQ(static_cast<int>(DependencyStatus::UnavailableOther), 7);
}

TEST_F(FirebaseAppTest, CreatingTheDefaultAppRecordsItOnceAndLogsIt) {
  // Must exist before the app is created to catch its message. Create is called twice, but the
  // second call returns the same app and logs nothing, so a single line is expected.
  TestSupport::LogCapture log;
  EXPECT_EQ(FirebaseApp::DefaultInstance(), nullptr);
  FirebaseApp& app = FirebaseApp::Create();
  EXPECT_EQ(&FirebaseApp::Create(), &app);
  EXPECT_EQ(FirebaseApp::DefaultInstance(), &app);
  EXPECT_EQ(app.Name(), "[DEFAULT]");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"[info] Firebase app [DEFAULT] created"});
}
