// Filling a strip of shaded columns under a wavy edge into a patch, as the level's water is drawn
// on the software renderer: 40 columns across the 540-pixel-wide default window, 95 pixels deep.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/render/shaded_triangles.h"

namespace {

void BM_FillShadedWater(benchmark::State& state) {
  constexpr int kColumns = 41;
  std::vector<SDL_Vertex> vertices;
  for (int i = 0; i < kColumns; ++i) {
    const float x = 720.0f * static_cast<float>(i) / (kColumns - 1);
    const float lift = 0.5f + 0.5f * std::sin(0.7f * static_cast<float>(i));
    vertices.push_back({{x, 1150.0f + 12.0f * std::sin(0.45f * static_cast<float>(i))},
                        {static_cast<Uint8>(60 + 80 * lift), static_cast<Uint8>(140 + 60 * lift), 210, 190},
                        {}});
  }
  for (int i = 0; i < kColumns; ++i) vertices.push_back({{vertices[i].position.x, 1280.0f}, {11, 45, 90, 230}, {}});
  std::vector<int> indices;
  for (int i = 0; i + 1 < kColumns; ++i) {
    indices.insert(indices.end(), {kColumns + i, i, kColumns + 1 + i, i, i + 1, kColumns + 1 + i});
  }
  Kiln::PixelPatch patch;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Kiln::FillShadedTriangles(vertices, indices, {0.75f, 0.75f}, {540, 960}, patch));
  }
  state.counters["pixels"] = static_cast<double>(patch.bounds.w) * patch.bounds.h;
}

}  // namespace

BENCHMARK(BM_FillShadedWater)->Unit(benchmark::kMicrosecond);
