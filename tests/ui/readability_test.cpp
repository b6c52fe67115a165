/*
 * Builds each interface template and checks that button labels contrast with what is behind them
 * and that star slots use the star image class. Both tests walk kTemplates, build a fresh tree per
 * entry and gather components from it through All, so a new entry falls under both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "ui/level_grid/level_button.h"
#include "ui/level_grid/level_grid_scene.h"
#include "ui/modals/modal_templates.h"
#include "ui/star_image.h"

namespace UiGameTest {
namespace {

using Kiln::Color;

// Relative luminance and contrast ratio of two opaque colours, as accessibility guidelines define them.
double Luminance(Color c) {
  auto channel = [](float v) {
    double x = v;
    // Undoes the sRGB gamma, linear near black and a power curve above; channels are expected in 0
    // to 1.
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(Color a, Color b) {
  double la = Luminance(a), lb = Luminance(b);
  // Lighter over darker, so argument order does not matter. White on black gives 1.05 / 0.05 = 21,
  // equal colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

template <class T>
std::vector<T*> All(const Kiln::GameObject& root) {
  std::vector<T*> found;
  root.GetComponentsInChildren(found, true);
  return found;
}

struct Template {
  const char* name;
  std::function<std::unique_ptr<Kiln::GameObject>()> build;
};

const std::vector<Template> kTemplates = {
    {"next-level modal", UI::Modals::BuildNextLevelModalTemplate},
    {"restart modal", UI::Modals::BuildRestartLevelModalTemplate},
    {"settings modal", UI::Modals::BuildSettingsModalTemplate},
    {"level button", UI::LevelGrid::BuildLevelButtonTemplate},
};

TEST(ReadabilityTest, EveryButtonLabelStandsOutFromItsButton) {
  for (const Template& t : kTemplates) {
    SCOPED_TRACE(t.name);
    std::unique_ptr<Kiln::GameObject> root = t.build();
    int labels = 0;
    for (const Kiln::Button* button : All<Kiln::Button>(*root)) {
      std::vector<Color> backgrounds = {button->Owner().GetComponent<Kiln::Image>()->GetSprite().color};
      // A level button has two looks; its number must read on both.
      if (auto* level = button->Owner().GetComponent<UI::LevelGrid::LevelButton>()) {
        // Replaces the image's own colour, so each label is measured against both sprites.
        backgrounds = {level->GetLayout().currentLevelSprite.color, level->GetLayout().lockedLevelSprite.color};
      }
      for (const Kiln::Text* text : All<Kiln::Text>(button->Owner())) {
        ++labels;
        for (Color background : backgrounds) {
          EXPECT_GE(Contrast(text->color, background), 4.5) << button->Owner().Name() << " \"" << text->text << "\"";
        }
      }
    }
    // Without this, a template whose buttons or labels were not found would pass with nothing
    // measured.
    EXPECT_GT(labels, 0);
  }
}

TEST(ReadabilityTest, StarSlotsAreDrawnAsStars) {
  for (const Template& t : kTemplates) {
    SCOPED_TRACE(t.name);
    std::unique_ptr<Kiln::GameObject> root = t.build();
    int stars = 0;
    for (const Kiln::Image* image : All<Kiln::Image>(*root)) {
      bool starSprite = image->GetSprite().name == "star" || image->GetSprite().name == "star_fill";
      // Fails both ways: a star sprite on another image class, or a StarImage showing another
      // sprite.
      EXPECT_EQ(starSprite, dynamic_cast<const UI::StarImage*>(image) != nullptr) << image->Owner().Name();
      stars += starSprite;
    }
    // The settings modal is exempt from the count only; the match above still runs on it.
    if (std::string(t.name) != "settings modal") EXPECT_EQ(stars, 3);
  }
}

}  // namespace
}  // namespace UiGameTest
