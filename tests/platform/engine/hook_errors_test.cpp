/*
 * Checks that an exception thrown by user code, in a component hook or an HTTP callback, is logged
 * by the engine and does not keep other hooks or callbacks from running. Each test places a
 * throwing participant beside ones that count their calls, runs frames, and then compares the
 * counts and looks for the error text in the captured log. The list of unhandled errors belongs to
 * the process, not to an engine, so tests clear it before they start and again when they end.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/http/http_client.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/game_object.h"
#include "support/local_http_server.h"
#include "support/log_capture.h"
#include "support/run_frames_until.h"
#include "support/test_engine.h"

using namespace Kiln;

namespace {

// Throws from every step and from its contact hook.
class Faulty : public ComponentOf<Faulty> {
 public:
  void Update() override { throw std::runtime_error("faulty update"); }
  void LateUpdate() override { throw std::runtime_error("faulty late update"); }
  void FixedUpdate() override { throw std::runtime_error("faulty physics step"); }
  void OnCollisionEnter2D(const Collision2D&) override { throw std::runtime_error("faulty contact"); }
};

// Counts the steps and contacts it hears into a table that outlives it.
class Heard : public ComponentOf<Heard> {
 public:
  // Stores a pointer to the caller's map, so no update, step or contact may reach this component
  // once that map is gone.
  Heard(std::map<std::string, int>& counts, std::string name) : _counts(&counts), _name(std::move(name)) {}
  void Update() override { ++(*_counts)[_name + " update"]; }
  void LateUpdate() override { ++(*_counts)[_name + " late update"]; }
  void FixedUpdate() override { ++(*_counts)[_name + " physics step"]; }
  void OnCollisionEnter2D(const Collision2D&) override { ++(*_counts)[_name + " contact"]; }

 private:
  std::map<std::string, int>* _counts;
  std::string _name;
};

// An empty scene, loaded, for the test's objects.
Scene& LoadEmptyScene(Engine& engine) {
  engine.Scenes().RegisterScene("Errors", 0, [](Scene&, Container&) {});
  engine.Scenes().LoadSceneAsync("Errors", LoadSceneMode::Single);
  // The load is only requested above; this frame carries it out, and ActiveScene is read after it.
  engine.RunFrame();
  return *engine.Scenes().ActiveScene();
}

}  // namespace

TEST(HookErrorsTest, AComponentThatThrowsIsLoggedAndTheOthersStillRun) {
  TestSupport::LogCapture log;
  Log::ClearUnhandledErrors();
  TestSupport::TestEngine engine;
  Scene& scene = LoadEmptyScene(*engine);

  std::map<std::string, int> counts;
  GameObject& ball = GameObject::Create("ball", scene);
  ball.SetLayer(LayerMask::NameToLayer("Balls"));
  // With a radius of 0.5 the ball's lower edge starts at 1.0 - 0.5 = 0.5, which is half the height
  // of the floor, whose position is left unset. The two therefore meet within the second that is
  // simulated.
  ball.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
  ball.AddComponent<Rigidbody2D>();
  ball.AddComponent<CircleCollider2D>().SetRadius(0.5f);
  // Faulty is added before Heard on the same object, so the ball's counts show that a throw does
  // not cut off the components after it. The floor's counts show the same for another object.
  ball.AddComponent<Faulty>();
  ball.AddComponent<Heard>(counts, "ball");
  GameObject& floor = GameObject::Create("floor", scene);
  floor.SetLayer(LayerMask::NameToLayer("Platforms"));
  floor.AddComponent<BoxCollider2D>().SetSize({10.0f, 1.0f});
  floor.AddComponent<Heard>(counts, "floor");

  engine->Advance(1.0);
  // One second holds 60 frames but 50 physics steps, since physics runs on its own fixed step of
  // 0.02 s. A lost step or frame would show as a lower count.
  EXPECT_EQ(counts["ball update"], 60);
  EXPECT_EQ(counts["ball late update"], 60);
  EXPECT_EQ(counts["ball physics step"], 50);
  EXPECT_EQ(counts["floor update"], 60);
  EXPECT_EQ(counts["ball contact"], 1) << "the other hooks of the object hear of the contact";
  EXPECT_EQ(counts["floor contact"], 1) << "and so does the other side";
  // A missing message would mean that the hook never ran or that its exception was swallowed
  // silently, which the counts alone cannot tell.
  for (const std::string error : {"faulty update", "faulty late update", "faulty physics step", "faulty contact"}) {
    EXPECT_TRUE(log.Contains("[error] Unhandled exception: " + error)) << error;
  }
  Log::ClearUnhandledErrors();
}

// Throws from the life hook it is told to.
class FaultyLifeHook : public ComponentOf<FaultyLifeHook> {
 public:
  explicit FaultyLifeHook(std::string failing) : _failing(std::move(failing)) {}
  void Awake() override { Hook("Awake"); }
  void OnEnable() override { Hook("OnEnable"); }
  void Start() override { Hook("Start"); }
  void OnDisable() override { Hook("OnDisable"); }

 private:
  // Each override passes its own name and only the matching one throws, so one class serves all
  // four cases and the other hooks of the component do nothing.
  void Hook(const std::string& name) {
    if (name == _failing) throw std::runtime_error("faulty " + name);
  }
  std::string _failing;
};

TEST(HookErrorsTest, ALifeHookThatThrowsIsLoggedAndTheRestOfTheTreeStillComesToLife) {
  for (const std::string hook : {"Awake", "OnEnable", "Start", "OnDisable"}) {
    SCOPED_TRACE(hook);
    TestSupport::LogCapture log;
    Log::ClearUnhandledErrors();
    TestSupport::TestEngine engine;
    std::map<std::string, int> counts;
    GameObject& root = GameObject::Create("root", LoadEmptyScene(*engine));
    // The failing component comes first, ahead of its sibling on the same object and the child
    // below, so both can show whether the rest of the tree was still reached.
    root.AddComponent<FaultyLifeHook>(hook);
    root.AddComponent<Heard>(counts, "sibling");
    GameObject& child = GameObject::Create("child", &root.GetTransform());
    child.AddComponent<Heard>(counts, "child");
    engine->RunFrame();
    // Switching the root off and on again brings OnDisable into play and makes the tree come to
    // life a second time. No frame runs in between, so the two RunFrame calls give exactly two
    // updates. The frame inside LoadEmptyScene does not count, as it ran before the components
    // existed.
    root.SetActive(false);
    root.SetActive(true);
    engine->RunFrame();
    EXPECT_EQ(counts["sibling update"], 2);
    EXPECT_EQ(counts["child update"], 2);
    EXPECT_TRUE(log.Contains("[error] Unhandled exception: faulty " + hook));
    Log::ClearUnhandledErrors();
  }
}

TEST(HookErrorsTest, AnHttpCallbackThatThrowsIsLoggedAndTheOtherCallbacksStillRun) {
  TestSupport::LogCapture log;
  Log::ClearUnhandledErrors();
  TestSupport::LocalHttpServer server;
  server.Server().Get("/status", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("ok", "text/plain");
  });
  server.Start();
  TestSupport::TestEngine engine;
  int answered = 0;
  auto send = [&](HttpClient::Callback callback) {
    HttpRequest request;
    request.url = server.Url("/status");
    engine->Http().Send(std::move(request), std::move(callback));
  };
  // The throwing callback must not take the other two answers with it, so the wait below ends only
  // when both are counted and the error is in the log.
  send([](const HttpResponse&) { throw std::runtime_error("faulty callback"); });
  send([&](const HttpResponse&) { ++answered; });
  send([&](const HttpResponse&) { ++answered; });
  // The three answers may come in any order: wait for all of them.
  EXPECT_TRUE(TestSupport::RunFramesUntil(
      *engine, [&] { return answered == 2 && log.Contains("[error] Unhandled exception: faulty callback"); }));
  Log::ClearUnhandledErrors();
}
