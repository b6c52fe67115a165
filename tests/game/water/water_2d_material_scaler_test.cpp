/*
 * Runs a water object with a MeshRenderer and a Water2DMaterialScaler through engine frames and
 * compares the shared material and the renderer's sorting layer with expected values. The fixture
 * fills the scaler's parameters but leaves its switches at their defaults, so a test sets the
 * switches it needs before the first frame that follows. The material is shared between the test
 * and the renderer, which is how a test can read what the scaler wrote. The last test needs no
 * engine, because SetKeyword is static and works on a bare material.
 */
#include <gtest/gtest.h>

#include "game/water/water_2d_material_scaler.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace WaterTests {
namespace {

using namespace Kiln;
using App::Water::Water2DMaterialScaler;

constexpr const char* kWarning =
    "[warning] Material is updated each frame (check DisableInGame to increase performance)";

class MaterialScalerTest : public ::testing::Test {
 protected:
  MaterialScalerTest() {
    // The scene has to be registered before it is loaded, and the frame run below lets the
    // asynchronous load finish so that ActiveScene can be dereferenced.
    engine->Scenes().RegisterScene("S", 0, [](Scene&, Container&) {});
    engine->Scenes().LoadSceneAsync("S", LoadSceneMode::Single);
    engine->RunFrame();
    GameObject& object = GameObject::Create("Water", *engine->Scenes().ActiveScene());
    object.GetTransform().SetLocalScale({2.0f, 4.0f, 1.0f});
    renderer = &object.AddComponent<MeshRenderer>();
    renderer->sharedMaterial = material;
    scaler = &object.AddComponent<Water2DMaterialScaler>();
    scaler->SortingLayerName = "Water";
    scaler->Transparency = 0.6f;
    scaler->RefractionIntensity = 0.3f;
    scaler->BumpMapTilling = 0.5f;
    scaler->TextureTilling = 3.0f;
    scaler->WaveDensity = 1.5f;
    scaler->WaveAmplitude = 0.8f;
    scaler->WaveSpeed = 2.0f;
    scaler->WaveEdgeSoftness = 0.1f;
    scaler->WaveBlendLevel = 0.7f;
    scaler->CurrentSpeed = 1.0f;
  }

  // Declared first, so the engine is built before the log capture and the material and destroyed
  // after them.
  TestSupport::TestEngine engine;
  TestSupport::LogCapture log;
  std::shared_ptr<Material> material = std::make_shared<Material>("Water");
  MeshRenderer* renderer = nullptr;
  Water2DMaterialScaler* scaler = nullptr;
};

TEST_F(MaterialScalerTest, EachFrameWritesTheScaledParametersAndKeywords) {
  material->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
  // Switched on beforehand, so the check that it is off afterwards proves that the scaler clears
  // keywords as well as setting them.
  material->EnableKeyword("DISABLE_REFRACTION");
  scaler->UpdateEachFrame = true;
  scaler->DISABLE_WAVES = true;
  engine->RunFrame();

  EXPECT_EQ(renderer->SortingLayerName(), "Water");
  EXPECT_TRUE(log.Contains(kWarning));
  EXPECT_EQ(material->color, Color(0.2f, 0.4f, 0.6f, 0.6f));
  EXPECT_FLOAT_EQ(material->GetFloat("_Intensity"), 0.3f);
  // With a scale of 2 by 4, x is density 1.5 * 2 = 3 and y is amplitude 0.8 / 4 = 0.2, while speed
  // 2 and softness 0.1 arrive unscaled.
  EXPECT_EQ(material->GetVector("_Wave"), (Vec4{3.0f, 0.2f, 2.0f, 0.1f}));
  EXPECT_FLOAT_EQ(material->GetFloat("_Level"), 0.7f);
  EXPECT_FLOAT_EQ(material->GetFloat("_Current"), 0.5f);
  EXPECT_EQ(material->GetTextureScale("_MainTex"), Vec2(12.0f, 0.5f));
  // Both axes follow the scale: 0.5 * 2 = 1 and 0.5 * 4 = 2.
  EXPECT_EQ(material->GetTextureScale("_Refraction"), Vec2(1.0f, 2.0f));
  EXPECT_TRUE(material->IsKeywordEnabled("DISABLE_WAVES"));
  EXPECT_FALSE(material->IsKeywordEnabled("DISABLE_REFRACTION"));

  // Follows the object's scale from frame to frame.
  renderer->Owner().GetTransform().SetLocalScale({4.0f, 4.0f, 1.0f});
  // Only the x scale has changed, from 2 to 4, so the density term becomes 1.5 * 4 = 6.
  engine->RunFrame();
  EXPECT_FLOAT_EQ(material->GetVector("_Wave").x, 6.0f);
}

TEST_F(MaterialScalerTest, WithoutUpdateEachFrameTheMaterialIsLeftAlone) {
  engine->Advance(0.1);
  // The warning hangs on DisableInGame being off, so it is logged even though nothing is written
  // to the material here.
  EXPECT_TRUE(log.Contains(kWarning));
  EXPECT_FALSE(material->HasVector("_Wave"));
  EXPECT_EQ(material->color.a, 1.0f);
}

TEST_F(MaterialScalerTest, DisableInGameSwitchesTheScalerOffAfterSettingTheLayer) {
  scaler->DisableInGame = true;
  // Left on to show that DisableInGame wins: the layer is set, but no warning and no material
  // write follow.
  scaler->UpdateEachFrame = true;
  engine->Advance(0.1);
  EXPECT_FALSE(scaler->IsEnabled());
  EXPECT_EQ(renderer->SortingLayerName(), "Water");
  EXPECT_FALSE(log.Contains(kWarning));
  EXPECT_FALSE(material->HasVector("_Wave"));
}

TEST(Water2DMaterialScalerKeywords, SetKeywordSwitchesOnlyWhenTheStateDiffers) {
  Material material;
  Water2DMaterialScaler::SetKeyword(material, "K", true);
  EXPECT_TRUE(material.IsKeywordEnabled("K"));
  // Repeating a call with the same state must leave the keyword as it is, in both directions.
  Water2DMaterialScaler::SetKeyword(material, "K", true);
  EXPECT_TRUE(material.IsKeywordEnabled("K"));
  Water2DMaterialScaler::SetKeyword(material, "K", false);
  EXPECT_FALSE(material.IsKeywordEnabled("K"));
  Water2DMaterialScaler::SetKeyword(material, "K", false);
  EXPECT_FALSE(material.IsKeywordEnabled("K"));
}

}  // namespace
}  // namespace WaterTests
