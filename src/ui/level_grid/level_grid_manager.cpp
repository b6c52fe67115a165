/*
 * Lays the levels out as pages of buttons cloned from one template. Construct supplies the
 * container and the level count; Start then measures the holder and the template and calls
 * LoadPanels, which runs SetUpGrid and LoadItems for each page. _currentLevelCount runs on from
 * page to page and is the next button's level index, so pages must be filled in order and only
 * once.
 */
#include "ui/level_grid/level_grid_manager.h"

#include <stdexcept>
#include <string>

#include "platform/di/container.h"
#include "platform/scene/clone_map.h"
#include "platform/ui/grid_layout_group.h"
#include "ui/level_grid/level_button.h"
#include "ui/level_grid/page_swiper.h"
#include "ui/navigators_id.h"

namespace UI::LevelGrid {

using Kiln::GameObject;

void LevelGridManager::Construct(Kiln::Container& container) {
  // Kept as a bare pointer for the cloning in LoadPanels and LoadItems, so the container must
  // still be alive when Start runs.
  _container = &container;
  _numberOfLevels = static_cast<int32_t>(container.Resolve<Configs::GameConfig>()->levels.size());
  _modalNavigator = container.Resolve<Corvel::Navigation::Queue::QueueNavigator>(NavigatorsId::Modals);
}

void LevelGridManager::Start() {
  auto* iconRect = _layout.levelItem->GetComponent<Kiln::RectTransform>();
  if (iconRect == nullptr) throw std::logic_error("the level button template has no rectangle");
  _panelDimensions = _layout.levelHolder->LocalRect();
  _iconDimensions = iconRect->LocalRect();
  _amountPerPage = kAmountPerPage;
  // The division rounds up: 20 levels give (20 + 8) / 9 = 3 pages, and no levels give 0.
  LoadPanels((_numberOfLevels + _amountPerPage - 1) / _amountPerPage);
}

void LevelGridManager::LoadPanels(int32_t numberOfPanels) {
  GameObject& holder = _layout.levelHolder->Owner();
  // The pages are copies of the holder as it is before it gets its swiper.
  std::unique_ptr<GameObject> pageTemplate = holder.CloneTemplate();
  holder.AddComponent<PageSwiper>().totalPages = numberOfPanels;
  for (int32_t i = 0; i < numberOfPanels; ++i) {
    GameObject& page = GameObject::Instantiate(*pageTemplate, &_layout.thisCanvas->GetTransform(), _container);
    page.GetTransform().SetParent(&holder.GetTransform(), true);
    page.SetName(kPageNamePrefix + std::to_string(i));
    // Pages stand one holder width apart: at a width of 720, page 2 sits at x = 1440.
    page.GetTransform().SetLocalPosition({_panelDimensions.width * static_cast<float>(i), 0.0f, 0.0f});
    SetUpGrid(page);
    // The last page takes what is left: of 20 levels, 20 - 18 = 2.
    LoadItems(i < numberOfPanels - 1 ? _amountPerPage : _numberOfLevels - _currentLevelCount, page);
  }
}

void LevelGridManager::SetUpGrid(GameObject& panel) {
  auto& grid = panel.AddComponent<Kiln::GridLayoutGroup>();
  grid.cellSize = {_iconDimensions.width, _iconDimensions.height};
  grid.childAlignment = Kiln::TextAnchor::UpperCenter;
  grid.spacing = _layout.iconSpacing;
}

void LevelGridManager::LoadItems(int32_t numberOfItems, GameObject& parentObject) {
  for (int32_t i = 0; i < numberOfItems; ++i) {
    GameObject& item = GameObject::Instantiate(*_layout.levelItem, &_layout.thisCanvas->GetTransform(), _container);
    auto* button = item.GetComponent<LevelButton>();
    if (button == nullptr) throw std::logic_error("the level button template has no LevelButton");
    // The index counts from zero; the button shows it plus one.
    button->Initialize(_currentLevelCount);
    item.GetTransform().SetParent(&parentObject.GetTransform(), true);
    _currentLevelCount += 1;
  }
  // Laid out now, so the buttons stand in their places from the first frame on.
  if (auto* grid = parentObject.GetComponent<Kiln::GridLayoutGroup>()) grid->LayoutNow();
}

void LevelGridManager::RemapReferences(const Kiln::CloneMap& map) {
  _layout.levelHolder = map.Map(_layout.levelHolder);
  _layout.thisCanvas = map.Map(_layout.thisCanvas);
}

}  // namespace UI::LevelGrid
