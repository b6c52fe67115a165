/*
 * Exercises the dependency container and the signal bus: how bindings become objects, which
 * lifecycle hooks run on them and when, and how long subscriptions last. A typical container test
 * binds types, calls ResolveEager, Initialize and Tick, and then lets the container go out of
 * scope, as its destructor runs the late-dispose hooks and releases the objects. The small types
 * here record what happens to them in the shared list gEvents, which a test must clear before
 * relying on it. The bus tests record calls in local variables and hold Subscription handles,
 * whose lifetime decides who still hears a signal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"

#include "platform/di/container.h"
#include "platform/di/signal_bus.h"
#include "platform/di/signal_bus_installer.h"
#include "support/log_capture.h"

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
// Each constructor needs the other type, so neither object can be made first. The forward
// declaration lets B name A before A is defined.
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
    // ResolveEager creates this one although it is not marked NonLazy: a single with a hook is
    // made up front, or it would miss its ticks. Lazy has no hook and waits for Resolve.
    app.Bind<Counter>().As<ITickable>().AsSingle();
    // WithoutSelf leaves the concrete type unbound, so the object is reached only as IGreeter.
    // FromNew names the type to resolve for the constructor.
    app.Bind<Greeter>().As<IGreeter>().WithoutSelf().FromNew<Config>().AsSingle().NonLazy();
    app.ResolveEager();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"counter created", "greeter created"}));
    app.Initialize();
    app.Initialize();  // hooks run once
    EXPECT_EQ(gEvents.back(), "greeter initialized");
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "greeter initialized"), 1);
    EXPECT_EQ(app.Resolve<IGreeter>()->Greet(), "hello world");
    EXPECT_EQ(app.Resolve<IGreeter>(), app.Resolve<IGreeter>());
    EXPECT_FALSE(app.HasBinding<Greeter>());
    app.Tick();
    app.Tick();
    EXPECT_EQ(app.Resolve<Counter>()->ticks, 2);
    // Both bindings must give one object, or the ticks would be counted on an instance other than
    // the one read here.
    EXPECT_EQ(app.Resolve<ITickable>().get(), app.Resolve<Counter>().get());
    app.Resolve<Lazy>();
    EXPECT_EQ(gEvents.back(), "lazy created");
  }
  EXPECT_EQ(gEvents.back(), "greeter late-disposed");
}

TEST(ContainerTest, ChildResolvesFromParentAndSubContainersArePrivate) {
  Container app;
  app.BindInstance(std::make_shared<Config>(Config{"app"}));
  // The inner container finds Config through app, while its own Greeter binding stays hidden from
  // app.
  app.Bind<IGreeter>().FromSubContainer([](Container& sub) {
    sub.Bind<Greeter>().As<IGreeter>().FromNew<Config>().AsSingle();
  });
  Container scene(&app);
  // The id makes this a binding of its own. The greeter still takes the Config without an id from
  // app, hence "hello app".
  scene.BindInstance(std::make_shared<Config>(Config{"scene"}), "local");
  EXPECT_EQ(scene.Resolve<IGreeter>()->Greet(), "hello app");
  EXPECT_EQ(scene.Resolve<Config>("local")->name, "scene");
  EXPECT_FALSE(app.HasBinding<Greeter>());
  EXPECT_FALSE(app.HasBinding<Config>("local"));
}

TEST(ContainerTest, ErrorsNameTheType) {
  Container c;
  // A cycle can be bound without error; it shows only when resolving, as A asks for B and B asks
  // for A again.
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
  // A second binding of the same type is refused at once, before anything is resolved.
  EXPECT_THROW(c.Bind<Lazy>(), ResolveError);
}

TEST(ContainerTest, AFactoryThatThrowsMayBeAskedAgain) {
  Container c;
  int calls = 0;
  c.Bind<Config>()
      .FromFactory([&calls](Container&) {
        // The failed first call must leave nothing behind: neither a stored empty single nor a
        // mark of being resolved, which would make the retry look like a circular dependency.
        if (++calls == 1) throw std::runtime_error("not yet");
        return std::make_shared<Config>();
      })
      .AsSingle();
  EXPECT_THROW(c.Resolve<Config>(), std::runtime_error);
  EXPECT_EQ(c.Resolve<Config>()->name, "world");
  EXPECT_EQ(calls, 2);
}

namespace {
// Records its release; each N is a type of its own, bound as a single.
template <int N>
struct Released {
  ~Released() { gEvents.push_back("released " + std::to_string(N)); }
};
}  // namespace

TEST(ContainerTest, ObjectsAreReleasedInTheReverseOrderOfTheirBindings) {
  gEvents.clear();
  {
    Container c;
    c.Bind<Released<1>>().AsSingle();
    c.Bind<Released<2>>().AsSingle();
    c.Bind<Released<3>>().AsSingle();
    // The objects are created in the order 2, 1, 3. Release in reverse order of creation would
    // give 3, 1, 2, so the expected 3, 2, 1 shows that the order of binding counts.
    c.Resolve<Released<2>>();
    c.Resolve<Released<1>>();
    c.Resolve<Released<3>>();
  }
  EXPECT_EQ(gEvents, (std::vector<std::string>{"released 3", "released 2", "released 1"}));
}

namespace {
struct Ping {
  int value = 0;
};
struct Quiet {};
}  // namespace

TEST(SignalBusTest, SubscribersRunInOrderUntilTheirSubscriptionGoes) {
  SignalBus bus;
  bus.DeclareSignal<Ping>();
  // The argument true allows firing with no subscriber. Ping is declared without it, so firing it
  // throws once its last subscriber is gone.
  bus.DeclareSignal<Quiet>(true);
  std::vector<std::string> calls;
  Subscription first = bus.Subscribe<Ping>([&](const Ping& p) { calls.push_back("a" + std::to_string(p.value)); });
  // Both handles are declared before the handler because its lambda captures them by reference.
  // They get their values before the first Fire, so the handler finds them filled.
  Subscription second;
  Subscription third;
  second = bus.Subscribe<Ping>([&](const Ping& p) {
    calls.push_back("b" + std::to_string(p.value));
    second.Reset();  // removing itself while firing
    third.Reset();   // and one that has not run yet in this fire
  });
  third = bus.Subscribe<Ping>([&](const Ping& p) { calls.push_back("c" + std::to_string(p.value)); });
  bus.Fire(Ping{1});
  bus.Fire(Ping{2});
  // In the first fire "b" drops itself and "c", so there is no "c1" although "c" was subscribed
  // when the fire began. The second fire reaches "a" alone.
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
  first.Reset();
  first.Reset();  // already gone: no error
  EXPECT_THROW(bus.Fire(Ping{3}), SignalError);
  EXPECT_NO_THROW(bus.Fire(Quiet{}));
  struct Undeclared {};
  EXPECT_THROW(bus.Fire(Undeclared{}), SignalError);
}

TEST(SignalBusTest, ASubscriptionEndsWhenItsHandleGoesAndMayOutliveTheBus) {
  auto bus = std::make_unique<SignalBus>();
  bus->DeclareSignal<Ping>(true);
  int heard = 0;
  {
    Subscription scoped = bus->Subscribe<Ping>([&](const Ping&) { ++heard; });
    Subscription copy = scoped;  // a copy does not share the subscription
    EXPECT_FALSE(copy.IsActive());
    bus->Fire(Ping{});
  }
  bus->Fire(Ping{});
  EXPECT_EQ(heard, 1);

  Subscription moved = bus->Subscribe<Ping>([&](const Ping&) { ++heard; });
  Subscription target = bus->Subscribe<Ping>([&](const Ping&) { heard += 100; });
  // The subscription that adds 100 ends here and the one that adds 1 moves in. That leaves one
  // subscriber, and the next fire takes heard from 1 to 2.
  target = std::move(moved);  // ends the one it held
  EXPECT_EQ(bus->SubscriberCount<Ping>(), 1u);
  bus->Fire(Ping{});
  EXPECT_EQ(heard, 2);

  // A subscriber that destroys the bus while it fires: the ones after it are not called, and
  // the handles outlive the bus.
  Subscription destroyer = bus->Subscribe<Ping>([&](const Ping&) { bus.reset(); });
  // It comes after the destroyer and is not reached: only target adds its 1, so heard ends at 3
  // and not at 1003.
  Subscription after = bus->Subscribe<Ping>([&](const Ping&) { heard += 1000; });
  // The bus is destroyed inside this call, so Fire may not touch its own object once that handler
  // returns.
  bus->Fire(Ping{});
  EXPECT_EQ(bus, nullptr);
  EXPECT_EQ(heard, 3);
  // There is no bus left to unsubscribe from, so the handle must notice this and do nothing.
  target.Reset();
}

TEST(SignalBusTest, SceneBusReachesApplicationSignalsAndItsSubscriptionsOutliveIt) {
  Container app;
  SignalBusInstaller::Install(app);
  auto appBus = app.Resolve<SignalBus>();
  appBus->DeclareSignal<Ping>();
  int got = 0;
  Subscription subscription;
  {
    Container scene(&app);
    // The scene gets a bus of its own, which turns to the parent's bus for signals it does not
    // declare. What it declares itself stays unknown to the parent.
    SignalBusInstaller::Install(scene);
    auto sceneBus = scene.Resolve<SignalBus>();
    sceneBus->DeclareSignal<Quiet>(true);
    // Ping is declared by the application's bus, so the handler is held there and still hears 7
    // after the scene is gone. The handle and got live outside the block for that reason.
    subscription = sceneBus->Subscribe<Ping>([&](const Ping& p) { got = p.value; });
    EXPECT_FALSE(appBus->IsDeclared<Quiet>());
  }
  // The subscription is held by the bus that declares the signal.
  appBus->Fire(Ping{7});
  EXPECT_EQ(got, 7);
  subscription.Reset();
  EXPECT_EQ(appBus->SubscriberCount<Ping>(), 0u);
}

TEST(ContainerTest, HooksOfASubContainerObjectRunOnceThroughTheOuterBinding) {
  gEvents.clear();
  {
    Container app;
    app.BindInstance(std::make_shared<Config>());
    // The same object passes through an inner and an outer binding, both of a type with hooks. If
    // each container ran them, the list would hold "greeter initialized" twice.
    app.Bind<Greeter>().As<IGreeter>().FromSubContainer([](Container& sub) {
      sub.Bind<Greeter>().As<IGreeter>().FromNew<Config>().AsSingle();
    }).AsSingle().NonLazy();
    app.ResolveEager();
    app.Initialize();
  }
  EXPECT_EQ(gEvents, (std::vector<std::string>{"greeter created", "greeter initialized", "greeter late-disposed"}));
}

namespace {

struct IService {
  virtual ~IService() = default;
};
// Every hook, recorded under its name.
struct HookedService : IService, IInitializable, ITickable, ILateDisposable {
  void Initialize() override { gEvents.push_back(name + " initialized"); }
  void Tick() override { gEvents.push_back(name + " ticked"); }
  void LateDispose() override { gEvents.push_back(name + " late-disposed"); }
  std::string name = "service";
};

}  // namespace

TEST(ContainerTest, HooksAreFoundFromTheObjectMadeNotOnlyFromTheBoundType) {
  struct Case {
    std::string shape;
    std::function<void(Container&)> bind;
  };
  // The object is handed over as IService, which has no hooks, so the container can find them only
  // by asking the object itself at run time.
  auto made = [](Container&) -> std::shared_ptr<IService> { return std::make_shared<HookedService>(); };
  std::vector<Case> cases = {
      {"factory under an interface", [&](Container& c) { c.Bind<IService>().FromFactory(made).AsSingle().NonLazy(); }},
      {"instance under an interface",
       [](Container& c) { c.Bind<IService>().FromInstance(std::make_shared<HookedService>()); }},
      {"sub-container under an interface",
       [&](Container& c) {
         c.Bind<IService>().FromSubContainer([&](Container& sub) { sub.Bind<IService>().FromFactory(made); }).NonLazy();
       }},
      {"lazy factory, once resolved",
       [&](Container& c) {
         c.Bind<IService>().FromFactory(made).AsSingle();
         c.Resolve<IService>();
       }},
      {"one object under two bindings",
       [](Container& c) {
         // Two bindings share one object. Hooks must run once for each object and not once for
         // each binding, or every event would appear twice.
         auto service = std::make_shared<HookedService>();
         c.BindInstance(service);
         c.Bind<IService>().FromInstance(service);
       }},
  };
  for (const Case& c : cases) {
    gEvents.clear();
    {
      Container container;
      c.bind(container);
      container.ResolveEager();
      container.Initialize();
      container.Tick();
    }
    EXPECT_EQ(gEvents, (std::vector<std::string>{"service initialized", "service ticked", "service late-disposed"}))
        << c.shape;
  }
}

namespace {
struct Made {
  Made() { ++count; }
  // The count is shared by all instances and lasts across cases, so each case sets it back to 0
  // first.
  static inline int count = 0;
};
}  // namespace

TEST(ContainerTest, TransientsAreNotKeptAndEagerSinglesAreMadeUpFront) {
  struct Case {
    std::string shape;
    std::function<void(Container&)> bind;
    int madeByResolveEager;
    bool sameOnEachResolve;
  };
  // NonLazy has an effect on singles only. A transient made up front would have no owner, so
  // ResolveEager makes 0 of them.
  std::vector<Case> cases = {
      {"lazy single", [](Container& c) { c.Bind<Made>().AsSingle(); }, 0, true},
      {"eager single", [](Container& c) { c.Bind<Made>().AsSingle().NonLazy(); }, 1, true},
      {"transient", [](Container& c) { c.Bind<Made>().AsTransient(); }, 0, false},
      {"eager transient", [](Container& c) { c.Bind<Made>().AsTransient().NonLazy(); }, 0, false},
  };
  for (const Case& c : cases) {
    Made::count = 0;
    Container container;
    c.bind(container);
    container.ResolveEager();
    EXPECT_EQ(Made::count, c.madeByResolveEager) << c.shape;
    // Both temporaries live until the comparison is done, so two transients cannot share an
    // address by chance.
    EXPECT_EQ(container.Resolve<Made>() == container.Resolve<Made>(), c.sameOnEachResolve) << c.shape;
  }
  // A transient with hooks is not kept, so no hook of it runs.
  gEvents.clear();
  {
    Container container;
    container.Bind<HookedService>().AsTransient();
    container.ResolveEager();
    container.Resolve<HookedService>();
    container.Initialize();
    container.Tick();
  }
  EXPECT_TRUE(gEvents.empty());
}

namespace {

struct Store : ILateDisposable {
  // The row count shows who went first: 3 if the collector flushed before the store closed, 0 if
  // not.
  void LateDispose() override { gEvents.push_back("store closed with " + std::to_string(rows) + " rows"); }
  int rows = 0;
};
// Flushes what it collected into the store when it goes.
struct Collector : ILateDisposable {
  explicit Collector(std::shared_ptr<Store> store) : _store(std::move(store)) {}
  void LateDispose() override {
    _store->rows += 3;
    gEvents.push_back("collector flushed");
  }
  // Holding the pointer keeps the store in memory but not open. Only the reverse order of
  // late-dispose lets the flush come before the store closes.
  std::shared_ptr<Store> _store;
};
struct Faulty : ILateDisposable, ITickable {
  void LateDispose() override { throw std::runtime_error("faulty late-dispose"); }
  void Tick() override { throw std::runtime_error("faulty tick"); }
};

}  // namespace

TEST(ContainerTest, LateDisposeRunsInReverseOrderAndAHookThatThrowsStopsNoOther) {
  TestSupport::LogCapture log;
  Log::ClearUnhandledErrors();
  gEvents.clear();
  {
    Container container;
    container.Bind<Store>().AsSingle();
    container.Bind<Collector>().FromNew<Store>().AsSingle();
    // It is bound between the others so that hooks follow each failure: Counter's tick comes after
    // its tick, and the late-dispose of Collector and Store after its own.
    container.Bind<Faulty>().AsSingle();
    container.Bind<Counter>().AsSingle();
    container.ResolveEager();
    container.Tick();
    EXPECT_EQ(container.Resolve<Counter>()->ticks, 1) << "ticked after a tick that threw";
    // The destructor disposes: a hook that throws there must not end the process.
  }
  EXPECT_EQ(gEvents, (std::vector<std::string>{"counter created", "collector flushed", "store closed with 3 rows"}));
  EXPECT_EQ(Log::UnhandledErrors(), (std::vector<std::string>{"faulty tick", "faulty late-dispose"}));
  EXPECT_TRUE(log.Contains("[error] Unhandled exception: faulty late-dispose"));
  Log::ClearUnhandledErrors();
}
