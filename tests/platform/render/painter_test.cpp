#include "platform/render/painter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/render_device.h"
#include "platform/render/render_error.h"
#include "platform/render/sdl_color.h"
#include "render_test_support.h"
#include "support/temp_dir.h"

namespace Kiln {
namespace {

using RenderTest::ColorNear;

const Color kBackground = Color::FromHex(0x102030);

// A frame with rows of changing colour under whatever is drawn.
void PaintStripes(Painter& painter) {
  for (int y = 0; y < 200; y += 3) {
    painter.FillRect({0.0f, static_cast<float>(y), 200.0f, 3.0f}, Color::FromHex(0x203040 + 0x030201 * (y % 40)));
  }
}

// A headless device of 200 x 200 logical pixels drawn into a window `side` pixels square.
std::unique_ptr<RenderDevice> MakeScaledDevice(int side) {
  RenderOptions options;
  options.headless = true;
  options.windowWidth = options.windowHeight = side;
  options.logicalWidth = options.logicalHeight = 200;
  return RenderDevice::Create(options);
}

class PainterTest : public ::testing::Test {
 protected:
  PainterTest() : _device(RenderTest::MakeDevice(200, 200)) { _device->BeginFrame(kBackground); }
  Painter& Paint() { return _device->Paint(); }
  PixelBuffer Read() { return _device->ReadPixels(); }

  int CountNonBackground(const PixelBuffer& pixels) {
    int count = 0;
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = 0; x < pixels.width; ++x) count += ColorNear(pixels.At(x, y), kBackground) ? 0 : 1;
    }
    return count;
  }

  std::unique_ptr<RenderDevice> _device;
};

TEST_F(PainterTest, FillRectCoversItsPixelsOnly) {
  Paint().FillRect({20.0f, 30.0f, 40.0f, 10.0f}, Color::FromHex(0x00FF00));
  PixelBuffer pixels = Read();
  EXPECT_TRUE(ColorNear(pixels.At(20, 30), Color::FromHex(0x00FF00)));
  EXPECT_TRUE(ColorNear(pixels.At(59, 39), Color::FromHex(0x00FF00)));
  EXPECT_TRUE(ColorNear(pixels.At(19, 30), kBackground));
  EXPECT_TRUE(ColorNear(pixels.At(60, 35), kBackground));
  EXPECT_TRUE(ColorNear(pixels.At(30, 40), kBackground));
}

TEST_F(PainterTest, TranslucentFillBlendsOverTheFrame) {
  Paint().FillRect({0.0f, 0.0f, 10.0f, 10.0f}, kWhite.WithAlpha(0.5f));
  EXPECT_TRUE(ColorNear(Read().At(5, 5), Color::Lerp(kBackground, kWhite, 0.5f), 4.0f / 255.0f));
}

TEST_F(PainterTest, CirclesAndBallsCoverTheirDiscOnly) {
  const Color red = Color::FromHex(0xFF0000);
  Paint().FillCircle({50.0f, 50.0f}, 20.0f, red);
  Paint().Ball({150.0f, 150.0f}, 20.0f, red);
  PixelBuffer pixels = Read();
  struct Probe {
    int x, y;
    bool inside;
  };
  for (Vec2 c : {Vec2(50, 50), Vec2(150, 150)}) {
    const Probe probes[] = {{0, 0, true}, {17, 0, true}, {0, -17, true}, {-12, 12, true},
                            {23, 0, false}, {0, 23, false}, {16, 16, false}, {-16, -16, false}};
    for (const Probe& p : probes) {
      Color got = pixels.At(static_cast<int>(c.x) + p.x, static_cast<int>(c.y) + p.y);
      EXPECT_EQ(!ColorNear(got, kBackground), p.inside) << "centre " << c.x << " offset " << p.x << "," << p.y;
    }
  }
  EXPECT_TRUE(ColorNear(pixels.At(50, 50), red));
  // A ball is tinted: red dominates, and its highlight (upper left) is brighter than its lower right.
  Color highlight = pixels.At(144, 143), shade = pixels.At(160, 160);
  EXPECT_GT(highlight.r, highlight.b);
  EXPECT_GT(highlight.g + highlight.b, shade.g + shade.b);
  EXPECT_GT(highlight.r, shade.r);
}

// Discs of one look in a row go to SDL as one geometry call, with the pixels of discs drawn one
// call each; a disc of another look in between ends the run, so the later disc lies on top.
TEST_F(PainterTest, DiscsOfOneLookInARowAreDrawnInOneCallWithTheSamePixels) {
  const Color red = Color::FromHex(0xFF0000), blue = Color::FromHex(0x0000FF);
  auto drawRow = [&](bool oneByOne) {
    _device->BeginFrame(kBackground);
    for (int i = 0; i < 6; ++i) {
      Paint().Ball({20.0f + 25.0f * i, 40.0f}, 12.0f, red.WithAlpha(i % 2 ? 0.5f : 1.0f));
      if (oneByOne) Paint().Flush();
    }
    return Read();
  };
  std::uint64_t before = Paint().DiscBatchesDrawn();
  PixelBuffer batched = drawRow(false);
  EXPECT_EQ(Paint().DiscBatchesDrawn() - before, 1u);
  PixelBuffer single = drawRow(true);
  EXPECT_EQ(batched.rgba, single.rgba);

  _device->BeginFrame(kBackground);
  before = Paint().DiscBatchesDrawn();
  Paint().FillCircle({100.0f, 100.0f}, 20.0f, red);
  Paint().FillCircle({110.0f, 100.0f}, 20.0f, blue);
  Paint().FillCircle({120.0f, 100.0f}, 20.0f, red);
  PixelBuffer pixels = Read();
  EXPECT_EQ(Paint().DiscBatchesDrawn() - before, 3u);
  EXPECT_TRUE(ColorNear(pixels.At(85, 100), red));
  EXPECT_TRUE(ColorNear(pixels.At(105, 100), red)) << "the third disc lies over the second";
  EXPECT_TRUE(ColorNear(pixels.At(92, 100), blue)) << "the second disc lies over the first";
}

// Whatever else is drawn first draws the discs gathered before it, so call order stands.
TEST_F(PainterTest, AnythingDrawnAfterGatheredDiscsLiesOverThem) {
  const Color red = Color::FromHex(0xFF0000), green = Color::FromHex(0x00FF00);
  Paint().FillCircle({50.0f, 50.0f}, 20.0f, red);
  Paint().FillRect({40.0f, 40.0f, 20.0f, 20.0f}, green);
  Paint().FillCircle({150.0f, 50.0f}, 20.0f, red);
  Paint().DrawLine({140.0f, 50.0f}, {160.0f, 50.0f}, 6.0f, green);
  PixelBuffer pixels = Read();
  EXPECT_TRUE(ColorNear(pixels.At(50, 50), green));
  EXPECT_TRUE(ColorNear(pixels.At(50, 35), red));
  EXPECT_TRUE(ColorNear(pixels.At(150, 50), green));
  EXPECT_TRUE(ColorNear(pixels.At(150, 40), red));
}

// Modulated circles come from one white texture per size and match the baked ones.
TEST_F(PainterTest, ModulatedCirclesOfAnyColourMatchBakedOnes) {
  const Color colours[] = {Color::FromHex(0xFF5E7E), Color::FromHex(0x4DD6FF, 0.6f), Color::FromHex(0x9FE3F5, 0.3f)};
  for (int i = 0; i < 3; ++i) {
    Paint().FillCircle({30.0f + 60.0f * i, 50.0f}, 15.0f, colours[i]);
    Paint().FillCircleModulated({30.0f + 60.0f * i, 150.0f}, 15.0f, colours[i]);
  }
  PixelBuffer pixels = Read();
  for (int i = 0; i < 3; ++i) {
    for (int dx : {-14, -7, 0, 9}) {
      EXPECT_TRUE(ColorNear(pixels.At(30 + 60 * i + dx, 150), pixels.At(30 + 60 * i + dx, 50)))
          << "colour " << i << " offset " << dx;
    }
  }
}

TEST_F(PainterTest, RoundedRectLeavesItsCornersOut) {
  const Color blue = Color::FromHex(0x0000FF);
  Paint().FillRoundedRect({20.0f, 20.0f, 100.0f, 60.0f}, 20.0f, blue);
  PixelBuffer pixels = Read();
  EXPECT_TRUE(ColorNear(pixels.At(70, 50), blue));
  EXPECT_TRUE(ColorNear(pixels.At(21, 50), blue));  // straight edge
  EXPECT_TRUE(ColorNear(pixels.At(21, 21), kBackground));  // cut corner
  EXPECT_TRUE(ColorNear(pixels.At(118, 78), kBackground));
  EXPECT_TRUE(ColorNear(pixels.At(122, 50), kBackground));
}

// Opaque and upright, the rectangle is filled and only its corners copied; turned a whole turn,
// the same texture is copied whole. Both must give the same pixels, at the logical size and scaled.
TEST(PainterRoundedRectTest, AnOpaqueRoundedRectFilledAroundItsCornersLooksAsItsTextureCopiedWhole) {
  for (int side : {200, 160}) {
    auto device = MakeScaledDevice(side);
    auto draw = [&](float rotation) {
      device->BeginFrame(kBackground);
      PaintStripes(device->Paint());
      device->Paint().FillRoundedRect({30.3f, 40.6f, 120.0f, 70.0f}, 18.0f, Color::FromHex(0xFDFBF7), rotation);
      device->Paint().FillRoundedRect({60.0f, 130.0f, 30.0f, 30.0f}, 15.0f, Color::FromHex(0x208050), rotation);
      return device->ReadPixels();
    };
    const PixelBuffer upright = draw(0.0f), turned = draw(360.0f);
    int differing = 0;
    for (int y = 0; y < upright.height; ++y) {
      for (int x = 0; x < upright.width; ++x) differing += ColorNear(upright.At(x, y), turned.At(x, y)) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0) << "output " << side << " pixels wide";
  }
}

// A translucent fill waits for the next call; an opaque rounded rectangle drawn next leaves its
// own pixels out of it. The frame must be the one the fill drawn whole gives, at the logical size
// and scaled, for a fill the rectangle covers partly or reaches beyond.
TEST(PainterHeldFillTest, AFillUnderAnOpaquePanelLooksAsTheFillDrawnWhole) {
  const Color dim = Color::FromHex(0x0D121F).WithAlpha(0.65f), panel = Color::FromHex(0xFDFBF7);
  for (int side : {200, 160}) {
    auto device = MakeScaledDevice(side);
    for (const Rect& fill : {Rect{0.0f, 0.0f, 200.0f, 200.0f}, Rect{50.7f, 20.2f, 60.0f, 150.0f}}) {
      auto draw = [&](bool whole) {
        device->BeginFrame(kBackground);
        PaintStripes(device->Paint());
        device->Paint().FillRect(fill, dim);
        if (whole) device->Paint().Flush();
        device->Paint().FillRoundedRect({30.3f, 40.6f, 120.0f, 70.0f}, 18.0f, panel);
        return device->ReadPixels();
      };
      const PixelBuffer held = draw(false), whole = draw(true);
      EXPECT_TRUE(held.rgba == whole.rgba) << "output " << side << " pixels wide, fill at " << fill.x;
    }
  }
}

TEST_F(PainterTest, RotatedRoundedRectTurnsAboutItsCentre) {
  const Color blue = Color::FromHex(0x0000FF);
  Paint().FillRoundedRect(Rect::FromCenter({100.0f, 100.0f}, {120.0f, 20.0f}), 4.0f, blue, 90.0f);
  PixelBuffer pixels = Read();
  EXPECT_TRUE(ColorNear(pixels.At(100, 50), blue));    // now tall
  EXPECT_TRUE(ColorNear(pixels.At(150, 100), kBackground));  // no longer wide
}

TEST(PainterGradientTest, VerticalGradientRunsFromTopToBottomWithoutGaps) {
  RenderOptions options;  // 720x1280 logical scaled into 540x960
  options.headless = true;
  auto device = RenderDevice::Create(options);
  device->BeginFrame(kBlack);
  const Color top = Color::FromHex(0xFF0000), bottom = Color::FromHex(0x0000FF);
  device->Paint().VerticalGradient({0.0f, 0.0f, 720.0f, 1280.0f}, top, bottom);
  PixelBuffer pixels = device->ReadPixels();
  EXPECT_TRUE(ColorNear(pixels.At(270, 0), top));
  EXPECT_TRUE(ColorNear(pixels.At(270, 959), bottom));
  EXPECT_TRUE(ColorNear(pixels.At(270, 480), Color::Lerp(top, bottom, 0.5f), 4.0f / 255.0f));
  float previousRed = 2.0f;
  for (int y = 0; y < 960; ++y) {
    Color c = pixels.At(539, y);
    ASSERT_GT(c.r + c.b, 0.9f) << "row " << y << " left unpainted";
    ASSERT_LE(c.r, previousRed) << "row " << y;
    previousRed = c.r;
  }
}

TEST_F(PainterTest, GeometryInterpolatesVertexColours) {
  const Color red = Color::FromHex(0xFF0000), green = Color::FromHex(0x00FF00), blue = Color::FromHex(0x0000FF);
  const Vertex triangle[] = {{{10.0f, 10.0f}, red}, {{190.0f, 10.0f}, green}, {{10.0f, 190.0f}, blue}};
  const int indices[] = {0, 1, 2};
  Paint().DrawGeometry(triangle, indices);
  PixelBuffer pixels = Read();
  EXPECT_TRUE(ColorNear(pixels.At(12, 12), red, 12.0f / 255.0f));
  EXPECT_TRUE(ColorNear(pixels.At(185, 12), green, 12.0f / 255.0f));
  EXPECT_TRUE(ColorNear(pixels.At(12, 185), blue, 12.0f / 255.0f));
  EXPECT_TRUE(ColorNear(pixels.At(150, 150), kBackground));  // beyond the hypotenuse
}

// A disc of `corners` corners as a fan from its centre, with a band around it that fades out over
// a pixel and a half: a shape whose triangles share edges and whose rim is partly covered pixels.
struct FeatheredDisc {
  std::vector<Vertex> vertices;
  std::vector<int> indices;

  FeatheredDisc(Vec2 centre, float radius, Color color, int corners = 12) {
    vertices.push_back({centre, color});
    for (int i = 0; i < corners; ++i) {
      Vec2 direction{std::sin(2.0f * kPi * i / corners), -std::cos(2.0f * kPi * i / corners)};
      vertices.push_back({centre + direction * radius, color});
    }
    for (int i = 0; i < corners; ++i) {
      vertices.push_back({vertices[1 + i].position + (vertices[1 + i].position - centre).Normalized() * 1.5f,
                          color.WithAlpha(0.0f)});
    }
    for (int i = 0; i < corners; ++i) {
      int inner = 1 + i, next = 1 + (i + 1) % corners, outer = inner + corners, outerNext = next + corners;
      indices.insert(indices.end(), {0, inner, next, inner, outer, next, next, outer, outerNext});
    }
  }
  MeshView View() const { return {vertices, indices}; }
};

TEST_F(PainterTest, ACompositeLooksAsItsMeshesDrawnOneByOneAndIsMadeOnceItStaysInPlace) {
  const Color rimColor = Color::FromHex(0xC08020), faceColor = Color::FromHex(0xF8D040);
  auto meshesAt = [&](Vec2 centre) {
    return std::pair{FeatheredDisc(centre, 30.0f, rimColor), FeatheredDisc(centre, 24.0f, faceColor)};
  };
  const auto [rim, face] = meshesAt({60.3f, 70.7f});
  PaintStripes(Paint());
  Paint().DrawGeometry(rim.vertices, rim.indices);
  Paint().DrawGeometry(face.vertices, face.indices);
  const PixelBuffer direct = Read();

  // The first frame draws the meshes as they are, the next ones make the texture and copy it.
  for (int frame = 0; frame < 3; ++frame) {
    _device->BeginFrame(kBackground);
    PaintStripes(Paint());
    const MeshView meshes[] = {rim.View(), face.View()};
    Paint().DrawComposite(meshes);
    const PixelBuffer composite = Read();
    int differing = 0;
    for (int y = 0; y < direct.height; ++y) {
      for (int x = 0; x < direct.width; ++x) differing += ColorNear(composite.At(x, y), direct.At(x, y)) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0) << "frame " << frame;
  }
  EXPECT_EQ(Paint().CompositesMade(), 1u);

  // Elsewhere the meshes cover other pixels, so they make a texture of their own; both stay cached.
  const auto [otherRim, otherFace] = meshesAt({60.8f, 120.7f});
  const MeshView other[] = {otherRim.View(), otherFace.View()};
  Paint().DrawComposite(other);
  Paint().DrawComposite(other);  // twice in one frame is not two frames in a row
  EXPECT_EQ(Paint().CompositesMade(), 1u);
  _device->BeginFrame(kBackground);
  Paint().DrawComposite(other);
  const MeshView first[] = {rim.View(), face.View()};
  Paint().DrawComposite(first);
  EXPECT_EQ(Paint().CompositesMade(), 2u);
  // Moved in every frame (a swiped page), the meshes never make a texture.
  for (int frame = 0; frame < 4; ++frame) {
    _device->BeginFrame(kBackground);
    const auto [movingRim, movingFace] = meshesAt({20.3f + 10.37f * frame, 70.7f});
    const MeshView moving[] = {movingRim.View(), movingFace.View()};
    Paint().DrawComposite(moving);
  }
  EXPECT_EQ(Paint().CompositesMade(), 2u);
}

TEST_F(PainterTest, ACompositeKeepsToTheClipAndLeavesItSet) {
  const FeatheredDisc disc({100.0f, 100.0f}, 40.0f, Color::FromHex(0xFF0000));
  const MeshView meshes[] = {disc.View()};
  const Rect clip{0.0f, 0.0f, 100.0f, 200.0f};
  Paint().DrawComposite(meshes);  // the first frame draws the meshes as they are
  _device->BeginFrame(kBackground);
  Paint().SetClip(&clip);
  Paint().DrawComposite(meshes);  // the next one makes the texture
  ASSERT_EQ(Paint().CompositesMade(), 1u);
  Paint().FillRect({150.0f, 10.0f, 10.0f, 10.0f}, kWhite);  // outside the clip
  const PixelBuffer pixels = Read();
  EXPECT_TRUE(ColorNear(pixels.At(90, 100), Color::FromHex(0xFF0000)));
  EXPECT_TRUE(ColorNear(pixels.At(110, 100), kBackground));
  EXPECT_TRUE(ColorNear(pixels.At(155, 15), kBackground));
}

// A strip of columns under a wavy edge, shaded from a translucent top to a darker bottom, as the
// water is: reaching past the left, right and bottom of a 200 x 200 screen.
struct ShadedStrip {
  std::vector<Vertex> vertices;
  std::vector<int> indices;

  ShadedStrip() {
    constexpr int kColumns = 41;
    for (int i = 0; i < kColumns; ++i) {
      const float x = -20.0f + 6.0f * static_cast<float>(i);
      const float lift = 0.5f + 0.5f * std::sin(0.7f * static_cast<float>(i));
      vertices.push_back({{x + 0.37f, 120.0f + 9.0f * std::sin(0.45f * static_cast<float>(i))},
                          Color::Lerp(Color::FromHex(0x3A8FD0), kWhite, 0.3f * lift).WithAlpha(0.75f)});
    }
    for (int i = 0; i < kColumns; ++i) {
      vertices.push_back({{vertices[i].position.x, 230.0f}, Color::FromHex(0x0B2D5A).WithAlpha(0.9f)});
    }
    for (int i = 0; i + 1 < kColumns; ++i) {
      indices.insert(indices.end(), {kColumns + i, i, kColumns + 1 + i, i, i + 1, kColumns + 1 + i});
    }
  }
  MeshView View() const { return {vertices, indices}; }
};

// How a mesh drawn over stripes (within `clip`, when there is one) by the painter differs from the
// same mesh handed to SDL: the pixels that differ, and whether the painter filled it itself.
struct ShadedComparison {
  int differing = 0;
  bool filledByPainter = false;
};

ShadedComparison CompareWithSdl(RenderDevice& device, const MeshView& mesh, const Rect* clip) {
  auto draw = [&](bool bySdl) {
    device.BeginFrame(kBackground);
    PaintStripes(device.Paint());
    device.Paint().SetClip(clip);
    if (bySdl) {
      std::vector<SDL_Vertex> sdl;
      for (const Vertex& v : mesh.vertices) sdl.push_back({{v.position.x, v.position.y}, ToSdlColor(v.color), {}});
      SDL_SetRenderDrawBlendMode(device.Renderer(), SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(device.Renderer(), nullptr, sdl.data(), static_cast<int>(sdl.size()),
                         mesh.indices.empty() ? nullptr : mesh.indices.data(), static_cast<int>(mesh.indices.size()));
    } else {
      device.Paint().DrawGeometry(mesh.vertices, mesh.indices);
    }
    device.Paint().SetClip(nullptr);
    return device.ReadPixels();
  };
  ShadedComparison result;
  const std::uint64_t filled = device.Paint().ShadedFilled();
  const PixelBuffer painted = draw(false);
  result.filledByPainter = device.Paint().ShadedFilled() > filled;
  const PixelBuffer bySdl = draw(true);
  for (std::size_t i = 0; i < painted.rgba.size(); i += 4) {
    result.differing += std::equal(painted.rgba.begin() + i, painted.rgba.begin() + i + 4, bySdl.rgba.begin() + i) ? 0 : 1;
  }
  return result;
}

// The software renderer's shaded triangles are filled by the painter, not by SDL: they must give
// exactly SDL's pixels, on shared edges, across the screen's edges, within a clip, scaled, and
// for triangles that overlap (which the painter leaves to SDL).
TEST(PainterShadedTest, ShadedTrianglesLookExactlyAsSdlFillsThem) {
  const ShadedStrip strip;
  FeatheredDisc disc({101.3f, 60.6f}, 35.0f, Color::FromHex(0xE0A030).WithAlpha(0.8f), 9);
  disc.vertices.front().color = Color::FromHex(0xFFF0C0);  // a lit centre: every triangle is shaded
  const Vertex overlapping[] = {{{20.0f, 20.0f}, kWhite.WithAlpha(0.5f)}, {{120.0f, 30.0f}, Color::FromHex(0xFF0000)},
                                {{40.0f, 140.0f}, Color::FromHex(0x00FF00)}, {{30.0f, 40.0f}, Color::FromHex(0x0000FF)},
                                {{150.0f, 90.0f}, kWhite.WithAlpha(0.2f)}, {{60.0f, 160.0f}, Color::FromHex(0xFF00FF)}};
  const MeshView meshes[] = {strip.View(), disc.View(), {overlapping, {}}};
  const Rect clip{35.5f, 50.0f, 100.0f, 120.0f};
  for (int side : {200, 160}) {
    auto device = MakeScaledDevice(side);
    for (const Rect* clipped : {static_cast<const Rect*>(nullptr), &clip}) {
      for (std::size_t m = 0; m < std::size(meshes); ++m) {
        const ShadedComparison compared = CompareWithSdl(*device, meshes[m], clipped);
        EXPECT_EQ(compared.filledByPainter, m < 2) << "mesh " << m;
        EXPECT_EQ(compared.differing, 0) << "mesh " << m << ", output " << side << " pixels wide"
                                         << (clipped ? ", clipped" : "");
      }
    }
  }
}

// Grids of cells whose corners are moved at random (each cell cut along one diagonal or the other,
// corners of random colours and alpha): triangles of every slant and size, shared edges in every
// direction, some rows left level, at scales that cut corners to pixels differently.
TEST(PainterShadedTest, JitteredGridsLookExactlyAsSdlFillsThem) {
  std::mt19937 random(20261225);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int side : {200, 173, 150}) {
    auto device = MakeScaledDevice(side);
    for (int grid = 0; grid < 4; ++grid) {
      const int columns = 3 + grid * 3, rows = 2 + grid * 2;
      const float cell = 220.0f / static_cast<float>(columns), jitter = 0.45f * cell;
      std::vector<Vertex> vertices;
      for (int y = 0; y <= rows; ++y) {
        const bool level = y % 3 == 1;
        for (int x = 0; x <= columns; ++x) {
          const Vec2 corner{-10.0f + cell * static_cast<float>(x) + jitter * (unit(random) - 0.5f),
                            -10.0f + cell * static_cast<float>(y) + (level ? 0.0f : jitter * (unit(random) - 0.5f))};
          vertices.push_back({corner, Color(unit(random), unit(random), unit(random), 0.2f + 0.8f * unit(random))});
        }
      }
      std::vector<int> indices;
      for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
          const int a = y * (columns + 1) + x, b = a + 1, c = a + columns + 1, d = c + 1;
          if ((x + y + grid) % 2 == 0) {
            indices.insert(indices.end(), {a, b, d, a, d, c});
          } else {
            indices.insert(indices.end(), {a, b, c, b, d, c});
          }
        }
      }
      const ShadedComparison compared = CompareWithSdl(*device, {vertices, indices}, nullptr);
      EXPECT_TRUE(compared.filledByPainter) << "grid " << grid << ", output " << side << " pixels wide";
      EXPECT_EQ(compared.differing, 0) << "grid " << grid << ", output " << side << " pixels wide";
    }
  }
}

TEST_F(PainterTest, GeometryWithAnIndexOutOfRangeIsAnError) {
  const Vertex triangle[] = {{{0, 0}}, {{10, 0}}, {{0, 10}}};
  const int indices[] = {0, 1, 3};
  EXPECT_THROW(Paint().DrawGeometry(triangle, indices), RenderError);
}

TEST_F(PainterTest, TextDrawsPixelsInItsColourAtItsAnchor) {
  const Color yellow = Color::FromHex(0xFFFF00);
  Paint().Text("Level 12", {100.0f, 100.0f}, {.size = 24.0f, .color = yellow, .anchor = TextAnchor::MiddleCenter});
  PixelBuffer pixels = Read();
  EXPECT_GT(CountNonBackground(pixels), 50);
  int leftHalf = 0, rightHalf = 0, yellowish = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      Color c = pixels.At(x, y);
      if (ColorNear(c, kBackground)) continue;
      EXPECT_NEAR(y, 100, 20);
      (x < 100 ? leftHalf : rightHalf)++;
      yellowish += ColorNear(c, yellow) ? 1 : 0;
      EXPECT_LT(c.b, 0.25f);
    }
  }
  EXPECT_GT(leftHalf, 10);  // centred
  EXPECT_GT(rightHalf, 10);
  EXPECT_GT(yellowish, 10);
}

TEST_F(PainterTest, MeasureTextGrowsWithLengthAndSize) {
  Vec2 one = Paint().MeasureText("Score", 24.0f);
  Vec2 two = Paint().MeasureText("Score 1000", 24.0f);
  Vec2 big = Paint().MeasureText("Score", 48.0f);
  Vec2 bold = Paint().MeasureText("Score", 24.0f, FontWeight::Bold);
  EXPECT_GT(one.x, 0.0f);
  EXPECT_GT(two.x, one.x);
  EXPECT_FLOAT_EQ(two.y, one.y);
  EXPECT_GT(big.x, one.x * 1.8f);
  EXPECT_GT(big.y, one.y * 1.8f);
  EXPECT_GT(bold.x, one.x);
  EXPECT_EQ(Paint().MeasureText("", 24.0f).x, 0.0f);
}

TEST(PainterCacheTest, RenderedStringsStayWithinTheCacheBound) {
  RenderOptions options;
  options.headless = true;
  options.windowWidth = options.logicalWidth = 64;
  options.windowHeight = options.logicalHeight = 64;
  options.textCacheCapacity = 8;
  auto device = RenderDevice::Create(options);
  device->BeginFrame(kBlack);
  for (int i = 0; i < 30; ++i) device->Paint().Text(std::to_string(i), {0, 0}, {.size = 12.0f});
  EXPECT_EQ(device->Paint().CachedTextCount(), 8u);
  device->Paint().Text("29", {0, 0}, {.size = 12.0f});  // a hit adds nothing
  EXPECT_EQ(device->Paint().CachedTextCount(), 8u);
}

TEST_F(PainterTest, TexturesAreTintedAndFillCutsThem) {
  TestSupport::TempDir dir;
  SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(white, nullptr);
  SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
  ASSERT_EQ(IMG_SavePNG(white, (dir / "white.png").string().c_str()), 0);
  SDL_FreeSurface(white);
  Texture texture = _device->LoadTexture(dir / "white.png");
  ASSERT_EQ(texture.Width(), 10);

  const Color green = Color::FromHex(0x00FF00);
  Paint().DrawTexture(texture, {0.0f, 0.0f, 40.0f, 40.0f}, {.tint = green});
  Paint().DrawTextureFilled(texture, {50.0f, 0.0f, 100.0f, 20.0f}, FillMethod::Horizontal, FillOrigin::Start, 0.3f);
  Paint().DrawTextureFilled(texture, {50.0f, 100.0f, 20.0f, 100.0f}, FillMethod::Vertical, FillOrigin::Start, 0.25f);
  PixelBuffer pixels = Read();
  EXPECT_TRUE(ColorNear(pixels.At(20, 20), green));
  EXPECT_TRUE(ColorNear(pixels.At(55, 10), kWhite));  // left 30 px of the horizontal fill
  EXPECT_TRUE(ColorNear(pixels.At(78, 10), kWhite));
  EXPECT_TRUE(ColorNear(pixels.At(82, 10), kBackground));
  EXPECT_TRUE(ColorNear(pixels.At(60, 195), kWhite));  // bottom 25 px of the vertical fill
  EXPECT_TRUE(ColorNear(pixels.At(60, 177), kWhite));
  EXPECT_TRUE(ColorNear(pixels.At(60, 172), kBackground));
}

}  // namespace
}  // namespace Kiln
