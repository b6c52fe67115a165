#include <benchmark/benchmark.h>

#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/temp_folder.h"
#include "network_status/network_status_checker.h"
#include "platform/assets/asset_files.h"
#include "platform/assets/asset_reference.h"
#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"
#include "services/assets/assets_service.h"

namespace {

// An engine on a stepped clock in a fresh temporary data folder.Path().
class BenchEngine {
 public:
  BenchEngine() {
    Kiln::EngineOptions options;
    options.dataDir = folder.Path();
    engine = std::make_unique<Kiln::Engine>(options);
  }
  ~BenchEngine() {
    engine.reset();
  }
  // Frames until `done`; the thread yields between them so a local server can answer.
  template <class Done>
  void RunUntil(Done done) {
    while (!done()) {
      engine->RunFrame();
      if (!done()) std::this_thread::yield();
    }
  }
  BenchSupport::TempFolder folder;
  std::unique_ptr<Kiln::Engine> engine;
};

// One probe of the connectivity checker against a server on 127.0.0.1.
void BM_ProbeAgainstLocalServer(benchmark::State& state) {
  httplib::Server server;
  // Without it the server's separate header and body writes meet delayed ACKs on a kept-alive
  // connection, and every probe waits 40 ms for the server rather than for the client.
  server.set_tcp_nodelay(true);
  server.Get("/status", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
  BenchEngine bench;
  Corvel::NetworkStatus::NetworkStatusChecker checker(
      5, 7, {&bench.engine->Http(), "http://127.0.0.1:" + std::to_string(port) + "/status", [] { return true; }});
  for (auto _ : state) {
    Kiln::Task<bool> probe = checker.TestActualConnection(-1);
    bench.RunUntil([&] { return probe.IsCompleted(); });
    if (!probe.Result()) state.SkipWithError("the probe failed");
  }
  server.stop();
  serving.join();
}
BENCHMARK(BM_ProbeAgainstLocalServer)->Unit(benchmark::kMicrosecond);

// The platform's reachability report: the network interfaces are read anew each time.
void BM_ReachabilityCheck(benchmark::State& state) {
  BenchEngine bench;
  for (auto _ : state) benchmark::DoNotOptimize(bench.engine->Device().IsInternetReachable());
}
BENCHMARK(BM_ReachabilityCheck)->Unit(benchmark::kMicrosecond);

// A small object template loaded through the assets service, instantiated, and let go again.
void BM_LoadAndInstantiateATemplate(benchmark::State& state) {
  BenchEngine bench;
  const std::filesystem::path previousRoot = Kiln::AssetFiles::Root();
  Kiln::AssetFiles::SetRoot(bench.folder.Path());
  std::ofstream(bench.folder.Path() / "coin.json")
      << R"({"name": "Coin", "components": [{"type": "SpriteRenderer", "shape": "Circle", "color": "#ffcc00"}],
            "children": [{"name": "Shine", "position": [0, 0.1, 0]}]})";
  bench.engine->Scenes().RegisterScene("Bench", 0, [](Kiln::Scene& scene, Kiln::Container&) {
    Kiln::GameObject::Create("Parent", scene);
  });
  bench.engine->Scenes().LoadSceneAsync("Bench", Kiln::LoadSceneMode::Single);
  bench.engine->RunFrame();
  Kiln::Transform& parent = Kiln::GameObject::Find("Parent")->GetTransform();
  Services::Assets::AssetsService service(bench.engine->ProjectContainer());
  Kiln::AssetReference reference("coin.json");
  using Container = Services::Assets::Containers::AssetContainer<Kiln::AssetReference, Kiln::GameObject>;
  for (auto _ : state) {
    Kiln::Task<std::shared_ptr<Container>> load = service.GetContainer<Kiln::AssetReference, Kiln::GameObject>(reference);
    bench.RunUntil([&] { return load.IsCompleted(); });
    std::shared_ptr<Container> container = load.Result();
    Kiln::Task<Kiln::GameObject*> made = container->CreateInstance(parent);
    container->ReleaseInstance(*made.Result());
    service.ReleaseContainer(*container);
    bench.engine->RunFrame();  // the released instance is removed at the end of the frame
  }
  Kiln::AssetFiles::SetRoot(previousRoot);
}
BENCHMARK(BM_LoadAndInstantiateATemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
