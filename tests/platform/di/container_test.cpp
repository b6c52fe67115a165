#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/di/container.h"
#include "platform/di/signal_bus.h"
#include "platform/di/signal_bus_installer.h"

using namespace Kiln;

namespace {

std::vector<std::string> gEvents;

struct IGreeter {
  virtual ~IGreeter() = default;
  virtual std::string Greet() = 0;
};
struct Config {
  std::string name = "world";
};
struct Greeter : IGreeter, IInitializable, ILateDisposable {
  explicit Greeter(std::shared_ptr<Config> config) : _config(std::move(config)) { gEvents.push_back("greeter created"); }
  std::string Greet() override { return "hello " + _config->name; }
  void Initialize() override { gEvents.push_back("greeter initialized"); }
  void LateDispose() override { gEvents.push_back("greeter late-disposed"); }
  std::shared_ptr<Config> _config;
};
struct Counter : ITickable {
  Counter() { gEvents.push_back("counter created"); }
  void Tick() override { ++ticks; }
  int ticks = 0;
};
struct Lazy {
  Lazy() { gEvents.push_back("lazy created"); }
};
struct A;
struct B {
  explicit B(std::shared_ptr<A>) {}
};
struct A {
  explicit A(std::shared_ptr<B>) {}
};

}  // namespace

TEST(ContainerTest, SinglesHooksAndOrder) {
  gEvents.clear();
  {
    Container app;
    app.BindInstance(std::make_shared<Config>());
    app.Bind<Lazy>().AsSingle();
    app.Bind<Counter>().As<ITickable>().AsSingle();
    app.Bind<Greeter>().As<IGreeter>().WithoutSelf().FromNew<Config>().AsSingle().NonLazy();
    app.ResolveEager();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"counter created", "greeter created"}));
    app.Initialize();
    app.Initialize();  // hooks run once
    EXPECT_EQ(gEvents.back(), "greeter initialized");
    EXPECT_EQ(app.Resolve<IGreeter>()->Greet(), "hello world");
    EXPECT_EQ(app.Resolve<IGreeter>(), app.Resolve<IGreeter>());
    EXPECT_FALSE(app.HasBinding<Greeter>());
    app.Tick();
    app.Tick();
    EXPECT_EQ(app.Resolve<Counter>()->ticks, 2);
    EXPECT_EQ(app.Resolve<ITickable>().get(), app.Resolve<Counter>().get());
    app.Resolve<Lazy>();
    EXPECT_EQ(gEvents.back(), "lazy created");
  }
  EXPECT_EQ(gEvents.back(), "greeter late-disposed");
}

TEST(ContainerTest, ChildResolvesFromParentAndSubContainersArePrivate) {
  Container app;
  app.BindInstance(std::make_shared<Config>(Config{"app"}));
  app.Bind<IGreeter>().FromSubContainer([](Container& sub) {
    sub.Bind<Greeter>().As<IGreeter>().FromNew<Config>().AsSingle();
  });
  Container scene(&app);
  scene.BindInstance(std::make_shared<Config>(Config{"scene"}), "local");
  EXPECT_EQ(scene.Resolve<IGreeter>()->Greet(), "hello app");
  EXPECT_EQ(scene.Resolve<Config>("local")->name, "scene");
  EXPECT_FALSE(app.HasBinding<Greeter>());
  EXPECT_FALSE(app.HasBinding<Config>("local"));
}

TEST(ContainerTest, ErrorsNameTheType) {
  Container c;
  c.Bind<A>().FromNew<B>();
  c.Bind<B>().FromNew<A>();
  try {
    c.Resolve<A>();
    FAIL();
  } catch (const ResolveError& e) {
    EXPECT_NE(std::string(e.what()).find("circular dependency"), std::string::npos);
  }
  try {
    c.Resolve<Config>("x");
    FAIL();
  } catch (const ResolveError& e) {
    EXPECT_EQ(std::string(e.what()), "no binding for (anonymous namespace)::Config with id \"x\"");
  }
  c.Bind<Lazy>();
  EXPECT_THROW(c.Bind<Lazy>(), ResolveError);
}

namespace {
struct Ping {
  int value = 0;
};
struct Quiet {};
}  // namespace

TEST(SignalBusTest, SubscribeFireUnsubscribe) {
  SignalBus bus;
  bus.DeclareSignal<Ping>();
  bus.DeclareSignal<Quiet>(true);
  std::vector<std::string> calls;
  SubscriptionId first = bus.Subscribe<Ping>([&](const Ping& p) { calls.push_back("a" + std::to_string(p.value)); });
  SubscriptionId second = 0;
  second = bus.Subscribe<Ping>([&](const Ping& p) {
    calls.push_back("b" + std::to_string(p.value));
    bus.Unsubscribe(second);  // removing itself while firing
  });
  bus.Fire(Ping{1});
  bus.Fire(Ping{2});
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
  bus.Unsubscribe(first);
  bus.Unsubscribe(first);  // already gone: no error
  EXPECT_THROW(bus.Fire(Ping{3}), SignalError);
  EXPECT_NO_THROW(bus.Fire(Quiet{}));
  struct Undeclared {};
  EXPECT_THROW(bus.Fire(Undeclared{}), SignalError);
}

TEST(SignalBusTest, SceneBusReachesApplicationSignals) {
  Container app;
  SignalBusInstaller::Install(app);
  app.Resolve<SignalBus>()->DeclareSignal<Ping>();
  Container scene(&app);
  SignalBusInstaller::Install(scene);
  auto sceneBus = scene.Resolve<SignalBus>();
  sceneBus->DeclareSignal<Quiet>(true);
  int got = 0;
  auto id = sceneBus->Subscribe<Ping>([&](const Ping& p) { got = p.value; });
  app.Resolve<SignalBus>()->Fire(Ping{7});
  EXPECT_EQ(got, 7);
  sceneBus->Unsubscribe(id);
  EXPECT_EQ(app.Resolve<SignalBus>()->SubscriberCount<Ping>(), 0u);
  EXPECT_FALSE(app.Resolve<SignalBus>()->IsDeclared<Quiet>());
}

TEST(ContainerTest, HooksOfASubContainerObjectRunOnceThroughTheOuterBinding) {
  gEvents.clear();
  {
    Container app;
    app.BindInstance(std::make_shared<Config>());
    app.Bind<Greeter>().As<IGreeter>().FromSubContainer([](Container& sub) {
      sub.Bind<Greeter>().As<IGreeter>().FromNew<Config>().AsSingle();
    }).AsSingle().NonLazy();
    app.ResolveEager();
    app.Initialize();
  }
  EXPECT_EQ(gEvents, (std::vector<std::string>{"greeter created", "greeter initialized", "greeter late-disposed"}));
}
