/*
 * Measures how long the render device takes to draw and present a whole frame as the number of
 * balls and the window size change. The registered benchmarks are thin wrappers that hand their
 * numbers to RunFrame, which prepares the device, balls and strings first and then times only
 * clearing, painting and presenting.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/render/render_device.h"

namespace {

using namespace Kiln;

struct BallSpec {
  Vec2 center;
  float radius;
  Color color;
};

const Color kPalette[] = {Color::FromHex(0xE74C3C), Color::FromHex(0x3498DB), Color::FromHex(0x2ECC71),
                          Color::FromHex(0xF1C40F), Color::FromHex(0x9B59B6)};

// One game-like frame: gradient background, `ballCount` balls, 50 text strings, presented
// on the headless software target. Window 720x1280 draws 1:1; 540x960 is the default window.
void RunFrame(benchmark::State& state, int ballCount, int windowWidth, int windowHeight) {
  RenderOptions options;
  options.headless = true;
  options.windowWidth = windowWidth;
  options.windowHeight = windowHeight;
  auto device = RenderDevice::Create(options);
  Painter& paint = device->Paint();

  // The fixed seed repeats the same sequence in each run, so a smaller ball count draws the first
  // balls of a larger one.
  std::mt19937 random(7);
  // Positions span 720x1280 whatever the window is; a 540x960 window is 0.75 of that in both
  // directions.
  std::uniform_real_distribution<float> x(0.0f, 720.0f), y(0.0f, 1280.0f), radius(16.0f, 28.0f);
  std::vector<BallSpec> balls;
  for (int i = 0; i < ballCount; ++i) balls.push_back({{x(random), y(random)}, radius(random), kPalette[i % 5]});
  std::vector<std::string> texts;
  // The strings differ in text and length, from "Score 0" to "Score 6713" (49 * 137).
  for (int i = 0; i < 50; ++i) texts.push_back("Score " + std::to_string(i * 137));

  for (auto _ : state) {
    device->BeginFrame(kBlack);
    paint.VerticalGradient({0.0f, 0.0f, 720.0f, 1280.0f}, Color::FromHex(0x1B2A49), Color::FromHex(0x4A6FA5));
    for (const BallSpec& b : balls) paint.Ball(b.center, b.radius, b.color);
    for (size_t i = 0; i < texts.size(); ++i) {
      // Five columns by ten rows: string 7 falls in column 2 of row 1, at x = 20 + 280 = 300 and y
      // = 40 + 120 = 160.
      paint.Text(texts[i], {20.0f + (i % 5) * 140.0f, 40.0f + (i / 5) * 120.0f}, {.size = 28.0f});
    }
    device->Present();
  }
  state.counters["balls"] = static_cast<double>(ballCount);
}

void BM_Frame100Balls(benchmark::State& state) { RunFrame(state, 100, 720, 1280); }
void BM_Frame500Balls(benchmark::State& state) { RunFrame(state, 500, 720, 1280); }
void BM_Frame1000Balls(benchmark::State& state) { RunFrame(state, 1000, 720, 1280); }
void BM_Frame1000BallsDefaultWindow(benchmark::State& state) { RunFrame(state, 1000, 540, 960); }

BENCHMARK(BM_Frame100Balls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame500Balls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame1000Balls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame1000BallsDefaultWindow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
