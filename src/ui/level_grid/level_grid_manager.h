#pragma once

#include <cstdint>
#include <memory>

#include "configs/game_config.h"
#include "navigation/queue/queue_navigator.h"
#include "platform/core/vector_math.h"
#include "platform/render/rect.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace UI::LevelGrid {

// Builds the level grid once when the scene starts: one button per level of GameConfig, nine to a
// page, the pages "Page-0", "Page-1", ... side by side under the holder, which gets a PageSwiper.
class LevelGridManager : public Kiln::ComponentOf<LevelGridManager> {
 public:
  static constexpr int32_t kAmountPerPage = 9;
  static constexpr const char* kPageNamePrefix = "Page-";

  // The authored parts: the holder of the pages (what the player drags), the level-button
  // template (carrying a LevelButton), the interface canvas and the gap between buttons.
  struct Layout {
    Kiln::RectTransform* levelHolder = nullptr;
    std::shared_ptr<const Kiln::GameObject> levelItem;
    Kiln::Canvas* thisCanvas = nullptr;
    Kiln::Vec2 iconSpacing;
  };

  LevelGridManager() = default;
  explicit LevelGridManager(Layout layout) : _layout(std::move(layout)) {}
  const Layout& GetLayout() const { return _layout; }

  int32_t AmountPerPage() const { return _amountPerPage; }
  int32_t CurrentLevelCount() const { return _currentLevelCount; }
  int32_t NumberOfLevels() const { return _numberOfLevels; }
  Kiln::Rect PanelDimensions() const { return _panelDimensions; }
  Kiln::Rect IconDimensions() const { return _iconDimensions; }

  // Takes the scene's container (to make buttons with their dependencies), GameConfig's level
  // count and the modal navigator.
  void Construct(Kiln::Container& container) override;
  void Start() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

  // The steps of the build: the pages, each page's grid layout, and the buttons of a page.
  void LoadPanels(int32_t numberOfPanels);
  void SetUpGrid(Kiln::GameObject& panel);
  void LoadItems(int32_t numberOfItems, Kiln::GameObject& parentObject);

 private:
  Layout _layout;
  Kiln::Rect _panelDimensions;
  Kiln::Rect _iconDimensions;
  int32_t _amountPerPage = 0;
  int32_t _currentLevelCount = 0;
  int32_t _numberOfLevels = 0;
  Kiln::Container* _container = nullptr;
  std::shared_ptr<Corvel::Navigation::Queue::QueueNavigator> _modalNavigator;
};

}  // namespace UI::LevelGrid
