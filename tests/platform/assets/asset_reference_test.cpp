/*
 * Runs asset references against files written into a temporary assets folder, from the start of a
 * load to the asset held and the objects made from it. A load is a task: a worker reads the file
 * while frames go on, and the task ends during a later frame. The tests therefore write the file,
 * start the load, run frames until the task is complete, and then take its result or the
 * AssetError it rethrows. Several tests cancel, release or destroy something in between, to fix
 * what the task and the reference each hold afterwards.
 */
#include "platform/assets/asset_reference.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "platform/assets/asset_error.h"
#include "platform/assets/asset_files.h"
#include "platform/assets/object_template_reader.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/audio/wav_bytes.h"
#include "asset_fixture.h"

namespace {

using Kiln::AssetReference;
using Kiln::GameObject;

// The values are picked to differ from likely defaults: the first test looks for x = 1, scale 2, a
// circle, size 0.5 and an inactive child, so a member that was skipped in reading would show.
const char* kCoin = R"({"name": "Coin", "position": [1, 2, 0], "scale": [2, 2, 1],
  "components": [{"type": "SpriteRenderer", "shape": "Circle", "color": "#ffcc00", "size": [0.5, 0.5]}],
  "children": [{"name": "Shine", "active": false, "position": [0, 0.1, 0]}]})";

// The AssetFixture base points the global assets root at its own folder before a test body runs
// and puts the old root back at the end.
class AssetReferenceTest : public ::testing::Test, protected TestSupport::AssetFixture {
 protected:
  // A failed load leaves through Result() as an exception. If the task is still unfinished after
  // RunUntil, the check records that and Result() throws std::logic_error, which LoadError does
  // not catch.
  template <class T>
  std::shared_ptr<T> Load(AssetReference& reference) {
    Kiln::Task<std::shared_ptr<T>> load = reference.LoadAssetAsync<T>();
    RunUntil([&] { return load.IsCompleted(); });
    EXPECT_TRUE(load.IsCompleted());
    return load.Result();
  }
  std::string LoadError(AssetReference& reference) {
    try {
      Load<GameObject>(reference);
    } catch (const Kiln::AssetError& e) {
      return e.what();
    }
    // Returned when the load succeeds; it matches no expected message, so the caller's comparison
    // fails.
    return "no error";
  }
};

TEST_F(AssetReferenceTest, AnObjectTemplateLoadsWithoutBlockingTheFrameAndInstantiatesUnderAParent) {
  Write("templates/coin.json", kCoin);
  AssetReference reference("templates/coin.json");
  Kiln::Task<std::shared_ptr<GameObject>> load = reference.LoadAssetAsync<GameObject>();
  EXPECT_FALSE(load.IsCompleted());  // the file is read on the worker; the frame goes on
  RunUntil([&] { return load.IsCompleted(); });
  std::shared_ptr<GameObject> coin = load.Result();
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->Name(), "Coin");
  EXPECT_EQ(reference.Asset<Kiln::AudioClip>(), nullptr);  // held as an object template only

  engine->Scenes().RegisterScene("Scene", 0, [](Kiln::Scene& scene, Kiln::Container&) { GameObject::Create("Parent", scene); });
  engine->Scenes().LoadSceneAsync("Scene", Kiln::LoadSceneMode::Single);
  // The scene's setup function creates "Parent", and it has run by the end of this frame; Find
  // comes after it for that reason.
  engine->RunFrame();
  GameObject* parent = GameObject::Find("Parent");
  // Moves the parent away from the origin to tell the two kinds of placement apart: keeping the
  // world position would give a local x of 1 - 10 = -9, while keeping the local one gives 1.
  parent->GetTransform().SetLocalPosition({10, 0, 0});
  Kiln::Task<GameObject*> made = reference.InstantiateAsync(parent->GetTransform(), nullptr);
  // The asset is already held, so the instance is made within the call and no frame is needed.
  ASSERT_TRUE(made.IsCompleted());
  GameObject* instance = made.Result();
  EXPECT_EQ(instance->GetTransform().Parent(), &parent->GetTransform());
  EXPECT_FLOAT_EQ(instance->GetTransform().LocalPosition().x, 1.0f);  // local placement kept
  EXPECT_FLOAT_EQ(instance->GetTransform().LocalScale().x, 2.0f);
  auto* sprite = instance->GetComponent<Kiln::SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->sprite.shape, Kiln::SpriteShape::Circle);
  EXPECT_FLOAT_EQ(sprite->size.x, 0.5f);
  ASSERT_EQ(instance->GetTransform().ChildCount(), 1);
  EXPECT_FALSE(instance->GetTransform().GetChild(0).Owner().ActiveSelf());

  AssetReference::ReleaseInstance(*instance);
  engine->RunFrame();
  EXPECT_EQ(GameObject::Find("Coin"), nullptr);
  // Releasing the instance did not release the template; the reference gives that up separately.
  reference.ReleaseAsset();
  EXPECT_FALSE(reference.IsLoaded());
}

TEST_F(AssetReferenceTest, OnTheSteppedClockALoadEndsInTheNextFrameHoweverSlowTheWorker) {
  // A pipe in place of the file: the worker's read waits until the writer has come and gone.
  const std::filesystem::path pipe = Kiln::AssetFiles::Resolve("templates/pipe.json");
  std::filesystem::create_directories(pipe.parent_path());
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // The reader may close its end before the whole text is written: that write's SIGPIPE would end
  // the test program.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  // The 200 ms let RunFrame begin while the worker is still blocked; the load can be complete
  // after that one frame only if the frame waited for the worker. No ASSERT may stand between here
  // and the join, because returning with a joinable thread ends the program.
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::ofstream(pipe) << kCoin;
  });
  AssetReference reference("templates/pipe.json");
  Kiln::Task<std::shared_ptr<GameObject>> load = reference.LoadAssetAsync<GameObject>();
  EXPECT_FALSE(load.IsCompleted());
  engine->RunFrame();
  EXPECT_TRUE(load.IsCompleted());
  // The writer has to be finished before the signal's old handling returns, as it may still be
  // writing to a closed pipe.
  writer.join();
  std::signal(SIGPIPE, previous);
}

TEST_F(AssetReferenceTest, ASoundLoadsAsAClip) {
  const std::vector<uint8_t> wav = AudioTest::WavBytes({.data = std::vector<uint8_t>(4410, 0)});
  Write("sounds/pop.wav", std::string(wav.begin(), wav.end()));
  AssetReference reference("sounds/pop.wav");
  std::shared_ptr<Kiln::AudioClip> clip = Load<Kiln::AudioClip>(reference);
  ASSERT_NE(clip, nullptr);
  // 4410 bytes of samples lasting 0.1 s means that the default format of WavBytes takes 44100
  // bytes a second.
  EXPECT_NEAR(clip->Duration(), 0.1f, 1e-4f);
  EXPECT_EQ(reference.Asset<GameObject>(), nullptr);
}

TEST_F(AssetReferenceTest, BrokenReferencesFailWithAnErrorNamingTheAsset) {
  Write("templates/broken.json", "{\"name\": ");
  Write("templates/unknown.json", R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Teleporter"}]}]})");
  Write("templates/bad_colour.json", R"({"name": "A", "components": [{"type": "SpriteRenderer", "color": "#ff"}]})");
  Write("templates/misspelt.json", R"({"name": "A", "postion": [0, 0, 0]})");
  Write("notes.txt", "hello");
  struct Case {
    const char* path;
    const char* error;
  };
  // Errors about reaching the file begin with the word asset and the quoted path; errors about its
  // content or kind begin with the path itself. A wrong member is named by its full place, such as
  // children[0].components[0].type, and a misspelt member is an error rather than being skipped.
  const Case cases[] = {
      {"../outside.json", "asset \"../outside.json\": expected a path under the assets folder"},
      {"/etc/passwd", "asset \"/etc/passwd\": expected a path under the assets folder"},
      {"templates/missing.json", "asset \"templates/missing.json\": cannot be read"},
      {"templates/broken.json", "templates/broken.json: not valid JSON"},
      {"templates/unknown.json",
       "templates/unknown.json: member \"children[0].components[0].type\": no component is named \"Teleporter\""},
      {"templates/bad_colour.json", "templates/bad_colour.json: member \"components[0].color\": colour \"#ff\""},
      {"templates/misspelt.json", "templates/misspelt.json: member \"postion\": is not known"},
      {"notes.txt", "notes.txt: no kind of asset is read from \".txt\" files"},
  };
  for (const Case& c : cases) {
    AssetReference reference(c.path);
    const std::string error = LoadError(reference);
    // Only the beginning is compared, so a message may go on with further detail; the streamed
    // text shows it when the check fails.
    EXPECT_TRUE(error.starts_with(c.error)) << error;
    EXPECT_FALSE(reference.IsLoaded());
  }
}

TEST_F(AssetReferenceTest, ALoadWhoseTaskIsCancelledFinishesOnTheWorkerHarmlessly) {
  Write("templates/coin.json", kCoin);
  AssetReference reference("templates/coin.json");
  {
    Kiln::Task<std::shared_ptr<GameObject>> load = reference.LoadAssetAsync<GameObject>();
  }  // cancelled while the worker reads
  // Time goes on after the cancel, so that a late result still reaching the reference would show
  // in IsLoaded().
  engine->Advance(0.2);
  EXPECT_FALSE(reference.IsLoaded());
  // The cancelled load leaves the reference usable: a new load on it succeeds.
  EXPECT_NE(Load<GameObject>(reference), nullptr);
}

TEST_F(AssetReferenceTest, AReferenceDestroyedWhileItsLoadWaitsFailsTheLoadWithoutTouchingIt) {
  Write("templates/coin.json", kCoin);
  // Held by pointer so that the reference can end before its own task, which then has to report
  // this without reading the reference.
  auto reference = std::make_unique<AssetReference>("templates/coin.json");
  Kiln::Task<std::shared_ptr<GameObject>> load = reference->LoadAssetAsync<GameObject>();
  reference.reset();  // while the worker reads
  RunUntil([&] { return load.IsCompleted(); });
  ASSERT_TRUE(load.IsCompleted());
  try {
    load.Result();
    ADD_FAILURE() << "the load succeeded";
  } catch (const Kiln::AssetError& e) {
    EXPECT_STREQ(e.what(), "templates/coin.json: the reference was destroyed while its asset loaded");
  }
}

TEST_F(AssetReferenceTest, TwoLoadsAtOnceBothGiveTheOneHeldAsset) {
  Write("templates/coin.json", kCoin);
  AssetReference reference("templates/coin.json");
  Kiln::Task<std::shared_ptr<GameObject>> first = reference.LoadAssetAsync<GameObject>();
  Kiln::Task<std::shared_ptr<GameObject>> second = reference.LoadAssetAsync<GameObject>();
  // Both loads begin before either has an asset to share; equal pointers below show that they end
  // with one object, not with two copies of the template.
  RunUntil([&] { return first.IsCompleted() && second.IsCompleted(); });
  ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
  ASSERT_NE(first.Result(), nullptr);
  EXPECT_EQ(first.Result(), second.Result());
  EXPECT_EQ(reference.Asset<GameObject>(), first.Result());
}

TEST_F(AssetReferenceTest, AnAssetReleasedDuringItsLoadIsHeldOnceTheLoadEnds) {
  Write("templates/coin.json", kCoin);
  AssetReference reference("templates/coin.json");
  Kiln::Task<std::shared_ptr<GameObject>> load = reference.LoadAssetAsync<GameObject>();
  // Releasing does not cancel the load in progress, and its result is still stored when it
  // arrives.
  reference.ReleaseAsset();  // nothing held yet
  RunUntil([&] { return load.IsCompleted(); });
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_EQ(load.Result(), reference.Asset<GameObject>());
  EXPECT_TRUE(reference.IsLoaded());
}

TEST_F(AssetReferenceTest, RegisteredComponentsAreReadFromTemplates) {
  struct Spin final : Kiln::ComponentOf<Spin> {
    float speed = 0.0f;
  };
  // The name given here is what a template's "type" is matched against; the function gets that
  // component's JSON and the object to add it to.
  Kiln::ObjectTemplateReader::RegisterComponent(
      "Spin", [](const nlohmann::json& json, GameObject& object, const std::string&, const std::string&) {
        // A missing "speed" gives 0, so the template's 90 proves that the member was read.
        object.AddComponent<Spin>().speed = json.value("speed", 0.0f);
      });
  Write("templates/spinner.json", R"({"name": "Spinner", "components": [{"type": "Spin", "speed": 90}]})");
  AssetReference reference("templates/spinner.json");
  std::shared_ptr<GameObject> spinner = Load<GameObject>(reference);
  ASSERT_NE(spinner->GetComponent<Spin>(), nullptr);
  EXPECT_FLOAT_EQ(spinner->GetComponent<Spin>()->speed, 90.0f);
}

}  // namespace
