/*
 * Checks an engine across its whole life: starting from options, running frames that resume
 * coroutines and advance game time, restarting, and refusing to start. Restart ends one engine and
 * begins another, which shows what is kept (preferences, the device id) and what is dropped
 * (waiting tasks). Tests of the start itself build Engine directly over a TempDir, so that they
 * control the folder and the seed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "platform/async/awaitables.h"
#include "platform/core/random.h"
#include "platform/http/http_awaitable.h"
#include "support/local_http_server.h"
#include "support/run_frames_until.h"
#include "support/test_engine.h"

using namespace Kiln;

TEST(EngineTest, AwaitedHttpResponseResumesFromTheFrameLoop) {
  TestSupport::LocalHttpServer server;
  server.Server().Get("/status", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("ok", "text/plain");
  });
  server.Start();
  TestSupport::TestEngine engine;
  std::string body;
  // The lambda captures nothing, because captures live in the closure and not in the coroutine's
  // frame. The url is taken by value so that the frame owns a copy, while e and out are references
  // and must outlive the task.
  auto fetch = [](Engine& e, std::string url, std::string& out) -> Task<void> {
    HttpRequest request;
    request.url = url;
    HttpResponse response = co_await SendAsync(e.Http(), std::move(request));
    out = response.body;
  };
  Task<void> task = fetch(*engine, server.Url("/status"), body);
  ASSERT_TRUE(TestSupport::RunFramesUntil(*engine, [&] { return task.IsCompleted(); }));
  EXPECT_EQ(body, "ok");
}

TEST(EngineTest, PreferencesSurviveARestartAndFramesAdvanceGameTime) {
  TestSupport::TestEngine engine;
  engine->Prefs().SetInt("level_index", 4);
  engine->Advance(2.0);
  EXPECT_NEAR(engine->Loop().Time().time, 2.0, 1e-6);
  // Two seconds of game time at 60 frames per second make 120 frames.
  EXPECT_EQ(engine->Loop().Time().frameCount, 120u);
  engine.Restart();
  EXPECT_EQ(engine->Prefs().GetInt("level_index"), 4);
}

TEST(EngineTest, EveryStartDrawsItsRandomSeedUnlessOneIsGiven) {
  TestSupport::TempDir dir;
  EngineOptions options;
  options.dataDir = dir.Path();
  std::set<uint64_t> seeds;
  for (int start = 0; start < 3; ++start) {
    // Each engine is gone before the next one starts, so the process-wide seed is compared with
    // that of the engine just built.
    Engine engine(options);
    EXPECT_EQ(Kiln::Random::CurrentSeed(), engine.Seed());
    seeds.insert(engine.Seed());
  }
  EXPECT_EQ(seeds.size(), 3u);
  options.seed = 1234;
  Engine given(options);
  EXPECT_EQ(given.Seed(), 1234u);
  EXPECT_EQ(Kiln::Random::CurrentSeed(), 1234u);
}

TEST(EngineTest, ShutdownDestroysTasksStillWaiting) {
  TestSupport::TestEngine engine;
  auto forever = []() -> Task<void> {
    for (;;) co_await Delay(1.0);
  };
  forever().Forget();
  // Half a second is shorter than the one-second delay, so the task is still suspended when the
  // restart comes.
  engine->Advance(0.5);
  EXPECT_EQ(DetachedTaskCount(), 1u);
  engine.Restart();
  EXPECT_EQ(DetachedTaskCount(), 0u);
}

TEST(EngineTest, UnusableDataFolderOrPreferenceFileIsAClearError) {
  TestSupport::TempDir dir;
  std::ofstream(dir / "file") << "x";
  EngineOptions options;
  // The parent of this path is a regular file, so no folder can be created under it.
  options.dataDir = dir / "file" / "sub";
  try {
    Engine engine(options);
    // FAIL returns from the test at once, so the preference part below runs only if the
    // constructor threw.
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("cannot create data folder"), std::string::npos);
  }
  // Now the folder itself is usable and the content of the preference file is what stops the
  // start, hence the different exception type.
  std::ofstream(dir / Engine::kPreferenceFileName) << "not a database";
  options.dataDir = dir.Path();
  EXPECT_THROW(Engine engine(options), PreferenceStoreError);
}

TEST(EngineTest, TheDeviceOfARunWithoutWindowHasTheVirtualScreenAndKeepsItsIdAcrossARestart) {
  TestSupport::TestEngine engine;
  EXPECT_EQ(engine->Device().Display(), (DisplayMetrics{720, 1280, Device::kDefaultDpi}));
  const std::string id = engine->Device().UniqueId();
  EXPECT_EQ(id.size(), 32u);
  engine.Restart();
  EXPECT_EQ(engine->Device().UniqueId(), id);
}
