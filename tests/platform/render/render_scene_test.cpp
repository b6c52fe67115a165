/*
 * Builds small scenes in a whole engine and checks what sprites, cameras, particles and meshes
 * make of them. Drawing tests create objects, fill in their components and sample single pixels of
 * a captured frame; camera conversions and particle motion are checked as numbers on an engine
 * without a renderer. Sorting layers and the screen inset are set through static calls and not on
 * an engine, so the tests that change them put them back at the end.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/render/engine_with_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/screen.h"
#include "platform/render/sorting_layers.h"
#include "platform/render/sprite_renderer.h"
#include "render_test_support.h"
#include "support/log_capture.h"

namespace Kiln {
namespace {

using RenderTest::ColorNear;
const Color kRed = Color::FromHex(0xFF0000);
const Color kGreen = Color::FromHex(0x00FF00);

// The size is in world units. The returned reference lets a test change layer and order between
// captures.
SpriteRenderer& AddRect(GameObject& object, Vec2 size, Color color) {
  auto& sprite = object.AddComponent<SpriteRenderer>();
  sprite.sprite = Sprite::Shape(SpriteShape::Rect, color);
  sprite.size = size;
  return sprite;
}

// With orthographic size 5 on 1280 pixels, one world unit is 128 pixels.
TEST(SpriteRendererTest, LandsWhereTheCameraProjectsIt) {
  // Camera, parent and local values are world units with y up; center and half are pixels with y
  // down.
  struct Case {
    const char* name;
    Vec2 camera;
    Vec2 parentPosition;
    Vec2 parentScale;
    Vec2 localPosition;
    Vec2 center;  // expected, pixels
    Vec2 half;
  };
  // In the last case the parent's scale doubles the local x of 0.5 to 1, so the centre is 360 +
  // 128 = 488, and the half width grows from 64 to 128. The parent's y of -1 moves it down to 640
  // + 128 = 768.
  const Case cases[] = {
      {"offset from the camera", {0, 0}, {0, 0}, {1, 1}, {1, 2}, {488, 384}, {64, 64}},
      {"under the camera", {1, 2}, {0, 0}, {1, 1}, {1, 2}, {360, 640}, {64, 64}},
      {"parent scaled and moved", {0, 0}, {0, -1}, {2, 1}, {0.5f, 0}, {488, 768}, {128, 64}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderTest::EngineWithRenderer engine;
    engine.AddCamera(c.camera);
    GameObject& parent = engine.Create("parent");
    parent.GetTransform().SetLocalPosition({c.parentPosition});
    parent.GetTransform().SetLocalScale({c.parentScale.x, c.parentScale.y, 1});
    GameObject& object = engine.Create("sprite", &parent.GetTransform());
    object.GetTransform().SetLocalPosition({c.localPosition});
    AddRect(object, {1, 1}, kRed);

    PixelBuffer pixels = engine->Render().Capture();
    auto at = [&](float x, float y) { return pixels.At(static_cast<int>(x), static_cast<int>(y)); };
    // The samples stay a pixel or two off the edges, so rounding at the border cannot decide the
    // result. They fix the right edge, the upper left corner and the top edge.
    EXPECT_TRUE(ColorNear(at(c.center.x, c.center.y), kRed));
    EXPECT_TRUE(ColorNear(at(c.center.x + c.half.x - 2, c.center.y), kRed));
    EXPECT_TRUE(ColorNear(at(c.center.x - c.half.x + 1, c.center.y - c.half.y + 1), kRed));
    EXPECT_TRUE(ColorNear(at(c.center.x + c.half.x + 2, c.center.y), kBlack));
    EXPECT_TRUE(ColorNear(at(c.center.x, c.center.y - c.half.y - 2), kBlack));
  }
}

TEST(SpriteRendererTest, TurnsWithItsObject) {
  RenderTest::EngineWithRenderer engine;
  engine.AddCamera();
  GameObject& bar = engine.Create("bar");
  // Unturned, the bar is 256 pixels wide and 32 high. After a quarter turn it reaches 128 pixels
  // up from the centre but only 16 sideways, so 100 pixels up is red and 100 to the right is
  // black.
  bar.GetTransform().SetRotation(90.0f);
  AddRect(bar, {2.0f, 0.25f}, kRed);
  PixelBuffer pixels = engine->Render().Capture();
  EXPECT_TRUE(ColorNear(pixels.At(360, 640 - 100), kRed));
  EXPECT_TRUE(ColorNear(pixels.At(360 + 100, 640), kBlack));
}

TEST(SpriteRendererTest, SortingLayerThenOrderThenCreationDecidesWhatIsOnTop) {
  // Layers listed later are drawn over those listed earlier.
  SortingLayers::SetLayers({"Background", "Default", "Front"});
  struct Case {
    const char* firstLayer;
    int firstOrder;
    const char* secondLayer;
    int secondOrder;
    bool firstOnTop;
  };
  const Case cases[] = {
      {"Default", 0, "Default", 0, false},   // the later one
      {"Default", 1, "Default", 0, true},    // higher order
      {"Front", 0, "Default", 5, true},      // layer before order
      {"Default", 0, "Background", 9, true}, // "Background" is listed first
      {"Unknown", 0, "Front", -5, false},    // an unknown layer draws as "Default"
  };
  RenderTest::EngineWithRenderer engine;
  engine.AddCamera();
  auto& first = AddRect(engine.Create("first"), {1, 1}, kRed);
  auto& second = AddRect(engine.Create("second"), {1, 1}, kGreen);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.firstLayer) + " " + std::to_string(c.firstOrder) + " vs " + c.secondLayer + " " +
                 std::to_string(c.secondOrder));
    // The same two objects serve all cases, so their creation order stays fixed and each capture
    // has to pick up the changed layer and order.
    first.SetSortingLayerName(c.firstLayer);
    first.sortingOrder = c.firstOrder;
    second.SetSortingLayerName(c.secondLayer);
    second.sortingOrder = c.secondOrder;
    EXPECT_TRUE(ColorNear(engine->Render().Capture().At(360, 640), c.firstOnTop ? kRed : kGreen));
  }
  // Clears the list so that these names do not reach later tests in the same process.
  SortingLayers::SetLayers({});
}

// Sprite renderers of one look are drawn with one geometry call a run of them in drawing order; a
// renderer of another look sorted between them splits the run and lies over the ones before it.
TEST(SpriteRendererTest, RunsOfOneLookInDrawingOrderAreDrawnTogether) {
  RenderTest::EngineWithRenderer engine;
  engine.AddCamera();
  // The colour goes into the renderer and not into the sprite, and it still counts as part of the
  // look: red and green balls never share a run here.
  auto ball = [&](const char* name, float x, Color color, int order) {
    GameObject& object = engine.Create(name);
    object.GetTransform().SetPosition({x, 0.0f, 0.0f});
    auto& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Shape(SpriteShape::Ball);
    sprite.color = color;
    sprite.sortingOrder = order;
  };
  // Created out of drawing order: the red ones still form one run.
  for (int i = 0; i < 5; ++i) ball("red", -2.0f + i, kRed, 1);
  // At x = 0.3 this ball is centred near pixel 398, and it overlaps the middle red ball, which
  // sits at pixel 360.
  ball("green", 0.3f, kGreen, 0);
  Painter& painter = engine->Render().Device().Paint();
  // The counter is a running total, so each check takes the difference around a single capture.
  std::uint64_t before = painter.DiscBatchesDrawn();
  PixelBuffer pixels = engine->Render().Capture();
  // One batch for the green ball at order 0 and one for the five red balls at order 1.
  EXPECT_EQ(painter.DiscBatchesDrawn() - before, 2u);
  EXPECT_TRUE(ColorNear(pixels.At(360, 640), kRed, 0.25f)) << "the red run lies over the green ball";

  ball("late green", 0.3f, kGreen, 2);
  before = painter.DiscBatchesDrawn();
  pixels = engine->Render().Capture();
  // Green, red, green: the two green balls look alike, but the red run lies between them in
  // drawing order, so they cannot be merged without changing what is on top.
  EXPECT_EQ(painter.DiscBatchesDrawn() - before, 3u);
  EXPECT_TRUE(ColorNear(pixels.At(398, 640), kGreen, 0.25f)) << "a later order lies over the run";
}

TEST(CameraTest, ConvertsBetweenScreenAndWorldAroundItsPosition) {
  RenderTest::EngineWithRenderer engine(false);
  // A half height of 10 spreads 20 units over 1280 pixels, which is 64 pixels a unit. The screen
  // point 64 right of and 128 below the centre is therefore one unit right and two down from (3,
  // -4), at (4, -6).
  Camera& camera = engine.AddCamera({3, -4}, 10.0f);
  EXPECT_EQ(Camera::Main(), &camera);
  EXPECT_FLOAT_EQ(camera.Aspect(), 720.0f / 1280.0f);
  EXPECT_FLOAT_EQ(camera.OrthographicHalfWidth(), 10.0f * 720.0f / 1280.0f);
  Vec3 world = camera.ScreenToWorldPoint({360 + 64, 640 + 128, 0});
  EXPECT_FLOAT_EQ(world.x, 4.0f);
  EXPECT_FLOAT_EQ(world.y, -6.0f);
  // Screen z is the distance from the camera: depth 0 gives the camera's own z of -10, and a world
  // z of 0 comes back as 10.
  EXPECT_FLOAT_EQ(world.z, -10.0f);
  Vec3 back = camera.WorldToScreenPoint({4, -6, 0});
  EXPECT_FLOAT_EQ(back.x, 424.0f);
  EXPECT_FLOAT_EQ(back.y, 768.0f);
  EXPECT_FLOAT_EQ(back.z, 10.0f);

  camera.isMain = false;
  EXPECT_EQ(Camera::Main(), nullptr);
  // Set back so that the inactive owner alone accounts for the next null result.
  camera.isMain = true;
  camera.Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

// A banner over the bottom 128 pixels: the view keeps its width and shows less height, and the
// conversions the aim uses follow what is drawn.
TEST(CameraTest, ABottomInsetTakesHeightFromTheViewButNoWidth) {
  RenderTest::EngineWithRenderer engine(false);
  Camera& camera = engine.AddCamera({3, -4}, 10.0f);
  const float halfWidth = camera.OrthographicHalfWidth();
  // 1280 - 128 leaves 1152 pixels. At an unchanged 64 pixels a unit that is 18 units, so the half
  // height is 9 and the view's centre moves up to pixel row 576.
  Kiln::Screen::SetBottomInset(128.0f);
  EXPECT_FLOAT_EQ(camera.OrthographicHalfWidth(), halfWidth);
  EXPECT_FLOAT_EQ(camera.OrthographicHalfHeight(), 9.0f);
  Vec3 centre = camera.ScreenToWorldPoint({360, 576, 0});
  EXPECT_FLOAT_EQ(centre.x, 3.0f);
  EXPECT_FLOAT_EQ(centre.y, -4.0f);
  EXPECT_FLOAT_EQ(camera.WorldToScreenPoint({3.0f + halfWidth, -4, 0}).x, 720.0f);
  EXPECT_FLOAT_EQ(camera.WorldToScreenPoint({3, -4.0f - 9.0f, 0}).y, 1152.0f);
  // A drawn shake moves the drawing only.
  camera.drawOffset = {1.0f, 0.0f};
  // The drawn view is centred on x = 3 + 1 = 4, while ScreenToWorldPoint still answers 3 for the
  // same pixel.
  EXPECT_FLOAT_EQ(camera.DrawnView().WorldToScreen({4, -4}).x, 360.0f);
  EXPECT_FLOAT_EQ(camera.ScreenToWorldPoint({360, 576, 0}).x, 3.0f);
  Kiln::Screen::SetBottomInset(0.0f);
  EXPECT_FLOAT_EQ(camera.OrthographicHalfHeight(), 10.0f);
}

// Lifetime and speed ranges have equal ends, so every particle lives exactly one second and starts
// at rest unless a test says otherwise. That makes the expected counts and positions exact.
class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystemTest() : _object(_engine.Create("particles")), _particles(_object.AddComponent<ParticleSystem>()) {
    _particles.startLifetime = {1.0f, 1.0f};
    _particles.startSpeed = {0.0f, 0.0f};
  }
  // Must stay declared before the two references: members are initialized in declaration order,
  // and both are obtained from the engine.
  RenderTest::EngineWithRenderer _engine{false};
  GameObject& _object;
  ParticleSystem& _particles;
};

TEST_F(ParticleSystemTest, EmitsUpToItsCapacityAndForgetsExpiredParticles) {
  _particles.maxParticles = 15;
  _particles.Emit(10);
  _particles.Emit(10);
  // The second call found room for only 5 of its 10 particles; a negative count neither adds nor
  // removes any.
  _particles.Emit(-3);
  EXPECT_EQ(_particles.ParticleCount(), 15);
  _particles.Simulate(0.6f);
  EXPECT_EQ(_particles.ParticleCount(), 15);
  // The total age is now 0.6 + 0.5 = 1.1 seconds, past the lifetime of 1.
  _particles.Simulate(0.5f);
  EXPECT_EQ(_particles.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, FramesAdvanceItByTheFrameTime) {
  _particles.Emit(4);
  // No Simulate call here: the engine's own frames have to age the particles, and the tolerance
  // allows for rounding summed over several steps.
  _engine->Advance(0.5, 0.1);
  std::vector<Particle> live;
  ASSERT_EQ(_particles.GetParticles(live), 4);
  EXPECT_NEAR(live[0].remainingLifetime, 0.5f, 1e-4f);
  _engine->Advance(0.6, 0.1);
  EXPECT_EQ(_particles.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, GravityModifierScalesGravityAndCanChangeAtRunTime) {
  _object.GetTransform().SetPosition({2, 3, 0});
  _particles.gravityModifier = 2.0f;
  _particles.Emit(1);
  _particles.Simulate(0.5f);
  std::vector<Particle> live;
  _particles.GetParticles(live);
  // 9.81 * 2 * 0.5 seconds gives a speed of 9.81. The position below moves by that new speed for
  // the whole step, so velocity is updated before position; the other order would leave y at 3.
  EXPECT_NEAR(live[0].velocity.y, -9.81f, 1e-4f);
  EXPECT_NEAR(live[0].position.x, 2.0f, 1e-5f);
  EXPECT_NEAR(live[0].position.y, 3.0f - 9.81f * 0.5f, 1e-4f);
  _particles.gravityModifier = 0.0f;
  _particles.Simulate(0.25f);
  // The vector is a copy, so it has to be fetched again after each step.
  _particles.GetParticles(live);
  EXPECT_NEAR(live[0].velocity.y, -9.81f, 1e-4f);
}

TEST_F(ParticleSystemTest, EmitsAlongItsDirectionTurnedWithTheObject) {
  _particles.startSpeed = {3.0f, 3.0f};
  _particles.direction = {1.0f, 0.0f};
  // Without a cone there is no random spread, so the quarter turn takes (1, 0) exactly to (0, 1).
  _particles.coneAngle = 0.0f;
  _object.GetTransform().SetRotation(90.0f);
  _particles.Emit(1);
  std::vector<Particle> live;
  _particles.GetParticles(live);
  EXPECT_NEAR(live[0].velocity.x, 0.0f, 1e-5f);
  EXPECT_NEAR(live[0].velocity.y, 3.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, EditedParticlesAreKeptAndSpentOnesDropped) {
  _particles.Emit(3);
  std::vector<Particle> live;
  _particles.GetParticles(live);
  live[0].remainingLifetime *= 0.5f;
  live[0].velocity = {1.0f, 0.0f, 0.0f};
  live[1].remainingLifetime = 0.0f;
  // Edits count only once they are written back. The particle with no life left is dropped here,
  // not at the next step, and the others keep their order.
  _particles.SetParticles(live);
  ASSERT_EQ(_particles.ParticleCount(), 2);
  _particles.Simulate(0.25f);
  _particles.GetParticles(live);
  EXPECT_NEAR(live[0].remainingLifetime, 0.25f, 1e-5f);
  EXPECT_NEAR(live[0].position.x, 0.25f, 1e-5f);
  _particles.Simulate(0.3f);
  // The edited particle had 0.25 seconds left and is gone after 0.3; the untouched one still has 1
  // - 0.55 = 0.45.
  EXPECT_EQ(_particles.ParticleCount(), 1);
}

TEST(ParticleDrawingTest, ParticlesFadeWithTheirRemainingLife) {
  RenderTest::EngineWithRenderer engine;
  engine.AddCamera();
  auto& particles = engine.Create("particles").AddComponent<ParticleSystem>();
  particles.startSpeed = {0.0f, 0.0f};
  particles.startSize = {1.0f, 1.0f};
  particles.startColor = {kRed, kRed};
  particles.Emit(1);
  EXPECT_TRUE(ColorNear(engine->Render().Capture().At(360, 640), kRed));
  std::vector<Particle> live;
  particles.GetParticles(live);
  // Taken from the particle's own start value, so the test holds for any default lifetime. Half
  // the life left means half opacity, which over black gives a red of 0.5.
  live[0].remainingLifetime = 0.5f * live[0].startLifetime;
  particles.SetParticles(live);
  EXPECT_TRUE(ColorNear(engine->Render().Capture().At(360, 640), {0.5f, 0, 0, 1}, 4.0f / 255.0f));
}

// The mesh is a square two units wide, 256 pixels on screen, made of two triangles that share the
// diagonal from vertex 0 to vertex 3. Its half transparent blue comes out as 0.5 blue over the
// black background.
class MeshRendererTest : public ::testing::Test {
 protected:
  MeshRendererTest() : _object(_engine.Create("water")) {
    _engine.AddCamera();
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    mesh->triangles = {2, 3, 0, 3, 1, 0};
    _object.AddComponent<MeshFilter>().mesh = mesh;
    // Not owning: the MeshFilter's shared pointer keeps the mesh alive while tests edit it through
    // this one.
    _mesh = mesh.get();
    _material = std::make_shared<Material>("Water");
    _material->color = Color(0.0f, 0.0f, 1.0f, 0.5f);
    _object.AddComponent<MeshRenderer>().sharedMaterial = _material;
  }
  RenderTest::EngineWithRenderer _engine;
  GameObject& _object;
  Mesh* _mesh;
  std::shared_ptr<Material> _material;
};

TEST_F(MeshRendererTest, DrawsItsTrianglesThroughTheTransformInTheMaterialColour) {
  _object.GetTransform().SetPosition({1, 0, 0});
  PixelBuffer pixels = _engine->Render().Capture();
  // The centre lies on the shared diagonal, so blending both triangles there would show as 0.75
  // blue. Moved by one unit, the square starts at pixel 360, and the next two samples sit 4 pixels
  // inside and outside that edge.
  EXPECT_TRUE(ColorNear(pixels.At(488, 640), {0, 0, 0.5f, 1}, 4.0f / 255.0f));
  EXPECT_TRUE(ColorNear(pixels.At(360 + 4, 640), {0, 0, 0.5f, 1}, 4.0f / 255.0f));
  EXPECT_TRUE(ColorNear(pixels.At(360 - 4, 640), kBlack));
}

TEST_F(MeshRendererTest, WavesLightTheTopUnlessDisabled) {
  _material->SetVector("_Wave", {1.0f, 1.0f, 0.0f, 0.0f});
  // The square's top edge is at row 640 - 128 = 512, so this samples 4 pixels below it. The
  // material has no red of its own, so red found here comes from the waves.
  Color lit = _engine->Render().Capture().At(360, 640 - 124);
  _material->EnableKeyword("DISABLE_WAVES");
  Color plain = _engine->Render().Capture().At(360, 640 - 124);
  EXPECT_TRUE(ColorNear(plain, {0, 0, 0.5f, 1}, 4.0f / 255.0f));
  EXPECT_GT(lit.r, plain.r + 0.05f);
}

TEST_F(MeshRendererTest, AMalformedMeshIsRefusedNamingItsObject) {
  // Four vertices allow indices 0 to 3. The message has to carry both the object's name and the
  // bad index.
  _mesh->triangles[4] = 7;
  try {
    _engine->Render().Capture();
    FAIL() << "expected an error";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("water"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("7"), std::string::npos) << error.what();
  }
}

TEST_F(MeshRendererTest, AMeshWithoutTrianglesDrawsNothing) {
  // Three vertices would form a full triangle if an empty index list meant drawing them in order,
  // and the sampled pixel lies inside it.
  for (size_t count : {3u, 4u}) {
    SCOPED_TRACE(count);
    _mesh->vertices.resize(count);
    _mesh->triangles.clear();
    EXPECT_TRUE(ColorNear(_engine->Render().Capture().At(360 - 4, 640 + 4), kBlack));
  }
}

TEST(RenderSystemTest, HeadlessFramesAreDrawnOnlyForScreenshots) {
  RenderTest::EngineWithRenderer engine;
  engine.AddCamera().backgroundColor = kGreen;
  engine->RunFrame();
  EXPECT_EQ(engine->Render().FramesDrawn(), 0u);

  std::filesystem::path file = engine.Dir() / "shot.png";
  // The request only takes effect in the next RunFrame, which then draws a frame it would
  // otherwise skip.
  engine->Render().RequestScreenshot(file);
  engine->RunFrame();
  EXPECT_EQ(engine->Render().FramesDrawn(), 1u);
  SDL_Surface* image = IMG_Load(file.string().c_str());
  ASSERT_NE(image, nullptr) << IMG_GetError();
  EXPECT_EQ(image->w, 720);
  EXPECT_EQ(image->h, 1280);
  SDL_FreeSurface(image);

  TestSupport::LogCapture log;
  engine->Render().RequestScreenshot(engine.Dir() / "missing" / "shot.png");
  engine->RunFrame();
  ASSERT_FALSE(log.Lines().empty());
  // A failed save is logged and does not throw out of RunFrame. Searching with rfind from position
  // 0 matches only at the start of the line.
  EXPECT_EQ(log.Lines().back().rfind("[error] Screenshot not saved: ", 0), 0u) << log.Lines().back();
}

TEST(RenderSystemTest, AnEngineWithoutRendererSaysSo) {
  RenderTest::EngineWithRenderer engine(false);
  EXPECT_FALSE(engine->HasRenderer());
  // Render() throws instead of returning something empty, so code that may run without a renderer
  // has to ask HasRenderer() first.
  EXPECT_THROW(engine->Render(), std::logic_error);
}

}  // namespace
}  // namespace Kiln
