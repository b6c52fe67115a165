/*
 * Runs ScenesService against a test engine whose scenes are registered with small builders, and
 * checks the order and the timing of loads and unloads. A builder writes to a shared journal and
 * adds a probe component, which writes again when it is injected, so the journal shows what ran
 * before what. Load and unload requests only queue work: a frame has to run before the list of
 * loaded scenes changes. A request the service cannot serve fails at once instead, by a faulted
 * task or an exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/scenes/avalible_scenes.h"
#include "app/scenes/scenes_service.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "support/test_engine.h"

using namespace App;
using Kiln::Container;
using Kiln::LoadSceneMode;

namespace {

struct Journal {
  std::vector<std::string> entries;
};

struct LevelMarker {
  std::string name;
};

// Records when it is injected and what the scene's container gave it.
class ProbeComponent : public Kiln::ComponentOf<ProbeComponent> {
 public:
  explicit ProbeComponent(std::shared_ptr<Journal> journal) : _journal(std::move(journal)) {}
  void Construct(Container& container) override {
    // TryResolve gives null when no LevelMarker is bound, and the entry then reads
    // "construct:none"; with the marker "level 4" it reads "construct:level 4".
    auto marker = container.TryResolve<LevelMarker>();
    _journal->entries.push_back("construct:" + (marker ? marker->name : std::string("none")));
  }

 private:
  std::shared_ptr<Journal> _journal;
};

class ScenesServiceTest : public ::testing::Test {
 protected:
  ScenesServiceTest() {
    for (Scene scene : kAllScenes) {
      engine->Scenes().RegisterScene(ToString(scene), static_cast<int>(scene),
                                     [this, scene](Kiln::Scene& built, Container&) {
                                       // Written before the probe is created, so a scene's
                                       // "build:" entry comes ahead of the "construct:" entry of
                                       // its component.
                                       journal->entries.push_back("build:" + ToString(scene));
                                       Kiln::GameObject::Create("Probe", built).AddComponent<ProbeComponent>(journal);
                                     });
    }
    service = std::make_shared<ScenesService>(std::make_shared<SceneLoader>(engine->Scenes()));
  }

  std::vector<std::string> LoadedNames() {
    std::vector<std::string> names;
    for (auto* scene : engine->Scenes().LoadedScenes()) names.push_back(scene->Name());
    return names;
  }

  // Declared first and therefore destroyed last: the service's loader is built on this engine's
  // scenes.
  TestSupport::TestEngine engine;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::shared_ptr<ScenesService> service;
};

}  // namespace

TEST(AvalibleScenesTest, MapHoldsExactlyTheThreeScenesAndIsCached) {
  const auto& map = AvalibleScenes::ScenesNamesMap();
  std::map<Scene, std::string> expected = {
      {Scene::Bootstrap, "Bootstrap"}, {Scene::LevelGrid, "LevelGrid"}, {Scene::Level, "Level"}};
  EXPECT_EQ(map, expected);
  EXPECT_EQ(static_cast<int>(Scene::Level), 2);
  EXPECT_EQ(&AvalibleScenes::ScenesNamesMap(), &map);
  EXPECT_THROW(map.at(static_cast<Scene>(3)), std::out_of_range);
}

TEST_F(ScenesServiceTest, ExtraBindingsRunBeforeAnythingInTheSceneIsBuiltOrInjected) {
  service->LoadScene(Scene::LevelGrid, LoadSceneMode::Single);
  engine->RunFrame();
  // Drops the entries of the LevelGrid load, so that the comparison below sees only what the Level
  // load adds.
  journal->entries.clear();

  service->LoadScene(Scene::Level, LoadSceneMode::Single, [this](Container& container) {
    journal->entries.push_back("extra bindings");
    container.BindInstance(std::make_shared<LevelMarker>(LevelMarker{"level 4"}));
  });
  EXPECT_TRUE(journal->entries.empty()) << "the switch happens in the next frame";
  EXPECT_EQ(LoadedNames(), std::vector<std::string>{"LevelGrid"});
  engine->RunFrame();

  EXPECT_EQ(journal->entries, (std::vector<std::string>{"extra bindings", "build:Level", "construct:level 4"}));
  EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Level"});
  Container* container = engine->Scenes().GetSceneByName("Level")->GetContainer();
  EXPECT_EQ(container->Parent(), &engine->ProjectContainer());
}

TEST_F(ScenesServiceTest, AdditiveLoadKeepsTheLoadedScenes) {
  service->LoadScene(Scene::LevelGrid, LoadSceneMode::Single);
  // Both requests are pending when the one frame runs; the additive one keeps LevelGrid, and the
  // names come out in load order.
  service->LoadScene(Scene::Level, LoadSceneMode::Additive);
  engine->RunFrame();
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"LevelGrid", "Level"}));
}

TEST_F(ScenesServiceTest, UnloadCompletesOnlyAfterTheEngineHasUnloadedAndNeverCallsOnComplete) {
  service->LoadScene(Scene::LevelGrid, LoadSceneMode::Single);
  service->LoadScene(Scene::Level, LoadSceneMode::Additive);
  engine->RunFrame();

  bool onCompleteCalled = false;
  Kiln::Task<void> unload = service->UnloadScene(Scene::Level, [&] { onCompleteCalled = true; });
  EXPECT_FALSE(unload.IsCompleted());
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"LevelGrid", "Level"}));
  engine->RunFrame();
  ASSERT_TRUE(unload.IsCompleted());
  EXPECT_FALSE(unload.IsFaulted());
  EXPECT_EQ(LoadedNames(), std::vector<std::string>{"LevelGrid"});
  // Half a second more of engine time, so that a callback merely delayed past the unload would
  // show up too.
  engine->Advance(0.5);
  EXPECT_FALSE(onCompleteCalled);
}

TEST_F(ScenesServiceTest, UnloadOfASceneThatIsNotLoadedFails) {
  Kiln::Task<void> unload = service->UnloadScene(Scene::Level);
  // No frame has run yet: the missing scene is noticed in the call itself.
  ASSERT_TRUE(unload.IsFaulted());
  EXPECT_EQ(Kiln::Log::Describe(unload.Error()), "cannot unload scene \"Level\": it is not loaded");
}

TEST_F(ScenesServiceTest, ASceneValueOutsideTheCatalogueIsAMissingKey) {
  EXPECT_THROW(service->LoadScene(static_cast<Scene>(5), LoadSceneMode::Single), std::out_of_range);
}
