/*
 * Shared base for UI tests: it builds an engine with a root canvas and makes elements of a given
 * size under it. UiScene holds the engine and canvas, and UiFixture adds it to a gtest fixture.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/render/engine_with_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace UiTest {

// A canvas on a 720x1280 screen; elements are made under it (or under another element).
class UiScene {
 public:
  explicit UiScene(bool renderer = false) : _engine(renderer), _canvas(_engine.Create("Canvas")) {
    _canvas.AddComponent<Kiln::Canvas>();
    _canvas.AddComponent<Kiln::RectTransform>();
  }

  Kiln::RectTransform& Element(const std::string& name, Kiln::Vec2 size,
                                   Kiln::GameObject* parent = nullptr) {
    // Anchors, pivot and position keep their defaults, which centre the element in its parent.
    Kiln::GameObject& object = _engine.Create(name, &(parent ? *parent : _canvas).GetTransform());
    auto& rect = object.AddComponent<Kiln::RectTransform>();
    rect.sizeDelta = size;
    return rect;
  }

  // Must stay declared before _canvas: members are initialized in this order, and the canvas
  // object is created by this engine.
  RenderTest::EngineWithRenderer _engine;
  Kiln::GameObject& _canvas;
};

class UiFixture : public ::testing::Test, public UiScene {
 protected:
  explicit UiFixture(bool renderer = false) : UiScene(renderer) {}
};

}  // namespace UiTest
