/*
 * Tests the service that loads assets on request, shares one container between the holders of a
 * reference and retries failed loads. The fixture writes a small object template, registers the
 * component it names, and opens a scene with a parent for instances. Get requests a container and
 * runs frames until it arrives; each such request counts as one holder and is paired with
 * ReleaseContainer. The asset stays loaded while holders or instances remain. The failure tests
 * read the captured log on the engine's stepped clock, where one failed attempt writes one line.
 */
#include "services/assets/assets_service.h"

#include <gtest/gtest.h>

#include "platform/assets/asset_error.h"
#include "platform/assets/asset_reference.h"
#include "platform/assets/object_template_reader.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/assets/asset_fixture.h"
#include "services/assets/assets_service_installer.h"
#include "support/log_capture.h"

namespace {

using Kiln::AssetReference;
using Kiln::GameObject;
using Services::Assets::AssetsService;
using Container = Services::Assets::Containers::AssetContainer<AssetReference, GameObject>;

// One step of the engine's clock; a retry that comes due needs this much longer to report its next
// failure.
constexpr double kFrame = 1.0 / 60.0;

struct Marker {
  int value = 7;
};

// Reads the marker it was injected with.
struct Injected final : Kiln::ComponentOf<Injected> {
  // Fills marker from the container, so a null marker on an instance means that injection did not
  // happen.
  void Construct(Kiln::Container& container) override { marker = container.Resolve<Marker>(); }
  std::shared_ptr<Marker> marker;
};

class AssetsServiceTest : public ::testing::Test, protected TestSupport::AssetFixture {
 protected:
  AssetsServiceTest() {
    // Has to come before the template is loaded, since coin.json names its component by this
    // string.
    Kiln::ObjectTemplateReader::RegisterComponent(
        "Injected", [](const nlohmann::json&, GameObject& object, const std::string&, const std::string&) {
          object.AddComponent<Injected>();
        });
    Write("templates/coin.json", R"({"name": "Coin", "components": [{"type": "Injected"}]})");
    // Bound before any instance is made, because constructing the component resolves it.
    engine->ProjectContainer().BindInstance(std::make_shared<Marker>());
    Services::Assets::AssetsServiceInstaller::Install(engine->ProjectContainer());
    service = engine->ProjectContainer().Resolve<AssetsService>();
    engine->Scenes().RegisterScene("Scene", 0, [](Kiln::Scene& scene, Kiln::Container&) { GameObject::Create("Parent", scene); });
    engine->Scenes().LoadSceneAsync("Scene", Kiln::LoadSceneMode::Single);
    // The scene loads asynchronously and needs a frame before its objects exist. The next line
    // uses the result of Find without a check.
    engine->RunFrame();
    parent = &GameObject::Find("Parent")->GetTransform();
  }

  // Adds a holder on every call, even when the asset is already loaded. A test that expects the
  // asset to go must release as often as it calls this.
  std::shared_ptr<Container> Get(AssetReference& reference) {
    Kiln::Task<std::shared_ptr<Container>> task = service->GetContainer<AssetReference, GameObject>(reference);
    RunUntil([&] { return task.IsCompleted(); });
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
  }

  std::shared_ptr<AssetsService> service;
  Kiln::Transform* parent = nullptr;
};

TEST_F(AssetsServiceTest, TwoHoldersShareOneLoadAndTheAssetGoesWithTheLastOne) {
  AssetReference reference("templates/coin.json");
  std::shared_ptr<Container> first = Get(reference);
  std::shared_ptr<Container> second = Get(reference);
  EXPECT_EQ(first, second);
  EXPECT_EQ(service->HolderCount(reference), 2);
  service->ReleaseContainer(*first);
  EXPECT_TRUE(reference.IsLoaded());
  service->ReleaseContainer(*second);
  // The test's two pointers are still in scope here: what keeps the asset loaded is the holder
  // count, not ownership of the container object.
  EXPECT_FALSE(reference.IsLoaded());
  EXPECT_EQ(service->HolderCount(reference), 0);
}

TEST_F(AssetsServiceTest, InstancesAreInjectedCountedAndKeepTheAssetLoaded) {
  AssetReference reference("templates/coin.json");
  std::shared_ptr<Container> container = Get(reference);
  Kiln::Task<GameObject*> made = container->CreateInstance(*parent);
  ASSERT_TRUE(made.IsCompleted());
  GameObject* instance = made.Result();
  ASSERT_NE(instance->GetComponent<Injected>()->marker, nullptr);
  EXPECT_EQ(instance->GetComponent<Injected>()->marker->value, 7);
  EXPECT_EQ(container->RefsCount(), 1);
  // Takes the holder count to zero, but the living instance still keeps the asset.
  service->ReleaseContainer(*container);
  EXPECT_TRUE(reference.IsLoaded());  // an instance is alive
  container->ReleaseInstance(*instance);
  EXPECT_EQ(container->RefsCount(), 0);
  // The instance count drops at once, while the object is looked for only after a frame has run.
  engine->RunFrame();
  EXPECT_EQ(GameObject::Find("Coin"), nullptr);
  // Loaded until a later pair of calls finds no instance.
  EXPECT_TRUE(reference.IsLoaded());
  // Releasing the last instance does not unload by itself. This pair raises the holders from 0 to
  // 1 and back, and the release then finds neither holder nor instance and lets the asset go.
  service->ReleaseContainer(*Get(reference));
  EXPECT_FALSE(reference.IsLoaded());
}

TEST_F(AssetsServiceTest, AComponentTheInstanceLacksIsNoneWhileTheInstanceStaysRecorded) {
  AssetReference reference("templates/coin.json");
  std::shared_ptr<Container> container = Get(reference);
  Kiln::Task<Kiln::SpriteRenderer*> made = container->CreateInstanceForComponent<Kiln::SpriteRenderer>(*parent);
  ASSERT_TRUE(made.IsCompleted());
  // The template has no sprite renderer, so the caller gets null although the object was made,
  // counted and left in the scene.
  EXPECT_EQ(made.Result(), nullptr);
  EXPECT_EQ(container->RefsCount(), 1);
  engine->RunFrame();
  EXPECT_NE(GameObject::Find("Coin"), nullptr);
}

TEST_F(AssetsServiceTest, FailedLoadsAreRetriedAfterGrowingPausesThatASuccessResets) {
  AssetReference missing("templates/later.json");
  TestSupport::LogCapture log;
  std::vector<double> failures;  // game time of each logged failure
  Kiln::Task<std::shared_ptr<Container>> task = service->GetContainer<AssetReference, GameObject>(missing);
  // The condition runs again as frames pass and stamps each new log line with the current game
  // time, so every line captured counts as a failure. Log and failures must be cleared together,
  // or the sizes no longer match.
  auto awaitFailures = [&](size_t count) {
    RunUntil([&] {
      while (failures.size() < log.Lines().size()) failures.push_back(engine->Loop().Time().time);
      return failures.size() >= count;
    });
  };
  awaitFailures(3);
  ASSERT_EQ(failures.size(), 3u);
  // Each pause, then the one frame in which the load fails again, on the stepped clock.
  EXPECT_NEAR(failures[1] - failures[0], 2.0 + kFrame, 1e-6);
  // The pauses double: 2 s, then 4 s, and the message checked below announces 8 s.
  EXPECT_NEAR(failures[2] - failures[1], 4.0 + kFrame, 1e-6);
  EXPECT_TRUE(log.Lines()[2].starts_with("[error] Cannot load asset [templates/later.json]: asset \"templates/later.json\": cannot be read"))
      << log.Lines()[2];
  EXPECT_TRUE(log.Lines()[2].ends_with("; trying again in 8 s")) << log.Lines()[2];
  // Written during the third pause, so the attempt after 8 s finds the file and the same task
  // completes without a new request.
  Write("templates/later.json", R"({"name": "Later"})");
  engine->Advance(8.0);
  RunUntil([&] { return task.IsCompleted(); });
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(service->HolderCount(missing), 1);  // the failed attempts count none

  // The next failure waits 2 s again.
  AssetReference other("templates/other.json");
  log.Clear();
  failures.clear();
  Kiln::Task<std::shared_ptr<Container>> again = service->GetContainer<AssetReference, GameObject>(other);
  awaitFailures(1);
  // Back at 2 s although another asset failed three times before: the success in between has reset
  // the pause. Without it the next step would have been 16 s.
  EXPECT_TRUE(log.Lines()[0].ends_with("; trying again in 2 s")) << log.Lines()[0];
}

TEST_F(AssetsServiceTest, ARequestCancelledWhileItWaitsToRetryLeavesNothingBehind) {
  AssetReference reference("templates/late.json");
  TestSupport::LogCapture log;
  {
    // Lives only in this block; destroying the task is what cancels the request.
    Kiln::Task<std::shared_ptr<Container>> waiting = service->GetContainer<AssetReference, GameObject>(reference);
    RunUntil([&] { return log.Lines().size() == 1; });
    ASSERT_EQ(log.Lines().size(), 1u);
  }  // cancelled during its pause before the retry
  Write("templates/late.json", R"({"name": "Late"})");
  // Longer than the 2 s pause after a first failure. The file exists by now, so a retry that still
  // ran would succeed and show up as a loaded reference.
  engine->Advance(5.0);
  EXPECT_EQ(log.Lines().size(), 1u);  // no retry ran
  EXPECT_EQ(service->HolderCount(reference), 0);
  EXPECT_FALSE(reference.IsLoaded());

  std::shared_ptr<Container> container = Get(reference);
  ASSERT_NE(container, nullptr);
  EXPECT_NE(container->Asset(), nullptr);
  // One holder and not two: the cancelled request left no count behind.
  EXPECT_EQ(service->HolderCount(reference), 1);
  service->ReleaseContainer(*container);
  EXPECT_FALSE(reference.IsLoaded());
}

// A reference destroyed while its load is in flight, or while it waits to retry a failed one:
// its request ends failed, nothing more is logged and nothing is tried again.
TEST_F(AssetsServiceTest, AReferenceDestroyedWhileItLoadsEndsItsRequest) {
  struct Case {
    std::string moment;
    std::string path;
    // Also the number of log lines to wait for before the reference is destroyed. With 0 the wait
    // ends at once, while the load is still in flight.
    size_t failuresBefore;
  };
  const std::vector<Case> cases = {
      {"while its asset loads", "templates/coin.json", 0},
      {"while it waits to retry", "templates/never.json", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    TestSupport::LogCapture log;
    // Held by a pointer so that it can be destroyed in the middle of its request.
    auto reference = std::make_unique<AssetReference>(c.path);
    Kiln::Task<std::shared_ptr<Container>> task = service->GetContainer<AssetReference, GameObject>(*reference);
    RunUntil([&] { return log.Lines().size() >= c.failuresBefore; });
    reference.reset();
    // Far longer than the first pause of 2 s, so a retry that had survived the reference would
    // have logged another line.
    engine->Advance(70.0);
    ASSERT_TRUE(task.IsCompleted());
    // The waiting caller gets an exception from the finished task instead of hanging.
    EXPECT_THROW(task.Result(), Kiln::AssetReferenceDestroyed);
    EXPECT_EQ(log.Lines().size(), c.failuresBefore);
  }
}

TEST_F(AssetsServiceTest, ReleasingAContainerThatIsNotCachedIsLoggedAndChangesNothing) {
  AssetReference reference("templates/coin.json");
  std::shared_ptr<Container> container = Get(reference);
  service->ReleaseContainer(*container);
  // Starts capturing after the first, valid release, so the single line expected below comes from
  // the second one.
  TestSupport::LogCapture log;
  service->ReleaseContainer(*container);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"[error] Cannot find container with provided ref [templates/coin.json]"});
}

}  // namespace
