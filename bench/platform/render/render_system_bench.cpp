/*
 * Measures drawing and presenting a populated scene through the engine's render system, rather
 * than painting on a device directly. The scene of camera, ball sprites and canvas is built once
 * per run, one engine frame is run over it, and the timed loop then draws that unchanged scene
 * again and again. Game logic and scene building are therefore not in the reported time.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

using namespace Kiln;

const Color kPalette[] = {Color::FromHex(0xE74C3C), Color::FromHex(0x3498DB), Color::FromHex(0x2ECC71),
                          Color::FromHex(0xF1C40F), Color::FromHex(0x9B59B6)};

// One frame of the render system: gradient background, `ballCount` ball sprites in world space,
// then a canvas of 25 rounded panels and 25 labels, drawn headless into a 720x1280 target.
void BM_RenderSystemFrame(benchmark::State& state) {
  const int ballCount = static_cast<int>(state.range(0));
  // The folder's name is fixed, so two runs at the same time would share it.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "chainburst-bench-render-system";
  {
    // The enclosing block ends the engine's life before the folder it uses is removed below.
    EngineOptions options;
    options.dataDir = dir;
    options.renderer = true;
    options.render.headless = true;
    options.render.windowWidth = 720;
    options.render.windowHeight = 1280;
    Engine engine(options);
    Scene& scene = engine.Scenes().PersistentScene();

    auto& camera = GameObject::Create("Main Camera", scene).AddComponent<Camera>();
    camera.gradientBottom = Color::FromHex(0x4A6FA5);
    // A fixed seed gives the same positions and sizes for a given count on each run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-2.8f, 2.8f), y(-5.0f, 5.0f), size(0.25f, 0.45f);
    for (int i = 0; i < ballCount; ++i) {
      GameObject& ball = GameObject::Create("ball", scene);
      ball.GetTransform().SetPosition({x(random), y(random), 0.0f});
      auto& sprite = ball.AddComponent<SpriteRenderer>();
      sprite.sprite = Sprite::Shape(SpriteShape::Ball, kPalette[i % 5]);
      float s = size(random);
      sprite.size = {s, s};
    }

    GameObject& canvas = GameObject::Create("Canvas", scene);
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 25; ++i) {
      GameObject& panel = GameObject::Create("panel", &canvas.GetTransform());
      auto& rect = panel.AddComponent<RectTransform>();
      rect.sizeDelta = {120.0f, 90.0f};
      // Five columns by five rows, filled from the top: panel 7 is in column 2 of row 1, at x =
      // -280 + 280 = 0 and y = 500 - 110 = 390.
      rect.SetAnchoredPosition({-280.0f + (i % 5) * 140.0f, 500.0f - (i / 5) * 110.0f});
      auto& image = panel.AddComponent<Image>();
      image.SetSprite(Sprite::RoundedRect(0.2f, Color::FromHex(0x34495E)));
      image.color = kWhite.WithAlpha(0.9f);
      GameObject& label = GameObject::Create("label", &panel.GetTransform());
      // The label is a child of its panel and stretches with it, so it needs no position of its
      // own.
      label.AddComponent<RectTransform>().Stretch();
      label.AddComponent<Text>().text = std::to_string(i + 1);
    }
    // Runs one frame before timing, so that first-frame work on the new objects is not measured.
    engine.RunFrame();

    RenderSystem& render = engine.Render();
    for (auto _ : state) {
      render.DrawFrame();
      render.Device().Present();
    }
    state.counters["balls"] = static_cast<double>(ballCount);
  }
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_RenderSystemFrame)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
