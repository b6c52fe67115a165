/*
 * Checks the water surface from its mesh to its motion: the points it builds at the start, the
 * push an entering body gives to those near it, and the freeze once its timer runs out. The
 * vertices form two rows, the moving surface first and the fixed bottom after it, and the rendered
 * mesh has to follow them. The tests with a ball drop or raise it and wait for its entry before
 * reading the surface.
 */
#include "platform/physics/box_collider_2d.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "water_scene_fixture.h"

namespace WaterTests {
namespace {

using DynamicWaterTest = WaterSceneTest;

TEST_F(DynamicWaterTest, BuildsTheMeshRowsTrianglesAndABuoyantTrigger) {
  Load();
  const auto& v = water->Vertices();
  // Five points per row, one unit apart: indices 0 to 4 are the surface and 5 to 9 the bottom, so
  // point i has its bottom partner at i + 5.
  ASSERT_EQ(v.size(), 10u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(v[i], Vec3(-2.0f + i, 0.0f, 0.0f)) << i;
    EXPECT_EQ(v[5 + i], Vec3(-2.0f + i, -4.0f, 0.0f)) << i;
  }
  const auto& mesh = *water->GetMesh();
  // Four cells between five points, with two triangles of three indices each, make 24. Cell i is
  // (i + 5, i, i + 6) and (i, i + 1, i + 6).
  ASSERT_EQ(mesh.triangles.size(), 24u);
  EXPECT_EQ(std::vector<int>(mesh.triangles.begin(), mesh.triangles.begin() + 6), (std::vector<int>{5, 0, 6, 0, 1, 6}));
  EXPECT_EQ(std::vector<int>(mesh.triangles.end() - 6, mesh.triangles.end()), (std::vector<int>{8, 3, 9, 3, 4, 9}));
  EXPECT_NO_THROW(mesh.Validate("water"));
  // Lighter and more transparent at the surface than at the bottom.
  EXPECT_LT(mesh.colors[0].a, mesh.colors[5].a);

  GameObject& object = water->Owner();
  ASSERT_NE(object.GetComponent<MeshFilter>(), nullptr);
  EXPECT_EQ(object.GetComponent<MeshFilter>()->mesh, water->GetMesh());
  EXPECT_NE(object.GetComponent<MeshRenderer>(), nullptr);
  auto* box = object.GetComponent<BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_EQ(box->Size(), Vec2(4.0f, 4.0f));
  // The offset is the box's centre, so a height of 4 around -2 covers the water from its surface
  // at 0 down to -4.
  EXPECT_EQ(box->Offset(), Vec2(0.0f, -2.0f));
  auto* effector = object.GetComponent<BuoyancyEffector2D>();
  ASSERT_NE(effector, nullptr);
  EXPECT_EQ(effector->Density(), 20.0f);
  EXPECT_EQ(effector->Area(), box);
}

TEST_F(DynamicWaterTest, StaysStillUntilABodyEnters) {
  Load();
  // This is a copy; a reference would compare the vertices with themselves.
  const auto before = water->Vertices();
  engine->Advance(1.0);
  EXPECT_EQ(water->Vertices(), before);
  EXPECT_EQ(water->Timer(), 0.0f);
}

TEST_F(DynamicWaterTest, ABallFallingAtTenPushesTheNearbyPointsDownAtPointFour) {
  Load();
  Ball(0.0f, kWaterPosition.y + 1.0f, {0.0f, -10.0f});
  ASSERT_TRUE(RunUntilSplash());
  // One step has run since the entry: each point moved by the velocity the entry gave it.
  const auto& v = water->Vertices();
  EXPECT_NEAR(v[1].y, -0.4f, 1e-3f);
  EXPECT_NEAR(v[2].y, -0.4f, 1e-3f);
  EXPECT_NEAR(v[3].y, -0.4f, 1e-3f);
  // The end points lie out of the entry's reach, and a single step has not passed any motion on to
  // them from their neighbours.
  EXPECT_EQ(v[0].y, 0.0f);
  EXPECT_EQ(v[4].y, 0.0f);
  EXPECT_FLOAT_EQ(water->GetMesh()->vertices[2].y, v[2].y);
  // Vertex 7 is the bottom partner of surface point 2 and must stay put while that point moves.
  EXPECT_EQ(water->GetMesh()->vertices[7].y, -4.0f);
}

TEST_F(DynamicWaterTest, TheSurfaceMovesForThreeSecondsAfterAnEntryThenFreezes) {
  Load();
  Ball(1.0f, kWaterPosition.y + 1.0f, {0.0f, -10.0f});
  ASSERT_TRUE(RunUntilSplash());
  // Still inside the three seconds, so one more frame must change the surface. The next 0.6 s take
  // it past the end.
  engine->Advance(2.5);
  auto moving = water->Vertices();
  engine->RunFrame();
  EXPECT_NE(water->Vertices(), moving);
  engine->Advance(0.6);
  EXPECT_LE(water->Timer(), 0.0f);
  // The surface stops in whatever shape it has at that moment, so it is compared with itself and
  // not with a flat line.
  const auto frozen = water->Vertices();
  engine->Advance(0.5);
  EXPECT_EQ(water->Vertices(), frozen);
}

TEST_F(DynamicWaterTest, ARisingBodyRipplesTheSurfaceUpwards) {
  Load();
  // Starting 5 below the surface puts the ball under the water's bottom at -4, so it enters from
  // beneath and the push changes sign.
  Ball(0.0f, kWaterPosition.y - 5.0f, {0.0f, 10.0f});
  ASSERT_TRUE(RunUntilSplash());
  EXPECT_NEAR(water->Vertices()[2].y, 0.4f, 1e-3f);
}

TEST(DynamicWaterSettings, FewerThanTwoPointsAreRefused) {
  TestSupport::TestEngine engine;
  engine->Scenes().RegisterScene("S", 0, [](Scene&, Container&) {});
  engine->Scenes().LoadSceneAsync("S", LoadSceneMode::Single);
  engine->RunFrame();
  auto& water = GameObject::Create("Water", *engine->Scenes().ActiveScene())
                    .AddComponent<DynamicWater2D>(DynamicWater2D::Settings{
                        .bound = {.top = 0.0f, .right = 1.0f, .bottom = -1.0f, .left = 0.0f}, .quality = 1});
  // Start is called directly so that the exception reaches this check. A single point leaves no
  // cell to build a mesh from.
  EXPECT_THROW(water.Start(), std::invalid_argument);
}

TEST(DynamicWaterSettings, PointInsideCircleIsStrict) {
  EXPECT_TRUE(DynamicWater2D::PointInsideCircle({0.5f, 0.0f}, {0.0f, 0.0f}, 0.6f));
  EXPECT_FALSE(DynamicWater2D::PointInsideCircle({1.0f, 0.0f}, {0.0f, 0.0f}, 1.0f));
}

}  // namespace
}  // namespace WaterTests
