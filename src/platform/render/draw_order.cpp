/*
 * Drops off-screen renderers, sorts the rest, then walks them in sorted order giving each a group
 * number; groups are drawn in ascending number. The _latest grid holds the highest group marked in
 * each cell, which tells an item whether joining an earlier group would put it beneath something
 * it must cover. A counting pass then flattens the groups into the draw list.
 */
#include "platform/render/draw_order.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Kiln {

DrawOrder::CellRange DrawOrder::Cells(const Rect& bounds) const {
  // Both ends are inclusive: a box from 20 to 32 covers cells 1 and 2. Clamping moves parts beyond
  // the screen into border cells, which can add overlaps but not hide one.
  auto cell = [](float v, int count) { return std::clamp(static_cast<int>(std::floor(v / kCellSize)), 0, count - 1); };
  return {cell(bounds.x, _columns), cell(bounds.y, _rows), cell(bounds.x + bounds.width, _columns),
          cell(bounds.y + bounds.height, _rows)};
}

bool DrawOrder::Overlaps(const CellRange& cells, int afterGroup) const {
  for (int y = cells.y0; y <= cells.y1; ++y) {
    for (int x = cells.x0; x <= cells.x1; ++x) {
      // Strictly greater, so cells marked by the group itself do not block joining it; its members
      // keep their sorted order anyway.
      if (_latest[static_cast<size_t>(y) * _columns + x] > afterGroup) return true;
    }
  }
  return false;
}

void DrawOrder::Mark(const CellRange& cells, int group) {
  for (int y = cells.y0; y <= cells.y1; ++y) {
    for (int x = cells.x0; x <= cells.x1; ++x) {
      int& latest = _latest[static_cast<size_t>(y) * _columns + x];
      latest = std::max(latest, group);
    }
  }
}

const std::vector<Renderer*>& DrawOrder::Arrange(std::vector<DrawItem>& items, Vec2 screen) {
  const Rect visible{0.0f, 0.0f, screen.x, screen.y};
  std::erase_if(items, [&](const DrawItem& item) {
    if (!item.footprint) return false;
    const Rect& b = item.footprint->bounds;
    return b.x + b.width < visible.x || b.y + b.height < visible.y || b.x > visible.width || b.y > visible.height;
  });
  // The keys are sorted, not the items, which their footprints make large.
  _sorted.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    _sorted.push_back({items[i].layer, items[i].order, items[i].creation, static_cast<std::uint32_t>(i)});
  }
  std::sort(_sorted.begin(), _sorted.end(), [](const SortKey& a, const SortKey& b) {
    return std::tie(a.layer, a.order, a.creation) < std::tie(b.layer, b.order, b.creation);
  });

  _columns = std::max(1, static_cast<int>(std::ceil(screen.x / kCellSize)));
  _rows = std::max(1, static_cast<int>(std::ceil(screen.y / kCellSize)));
  _latest.assign(static_cast<size_t>(_columns) * _rows, -1);
  _lookGroups.clear();
  _groups.resize(items.size());
  // A renderer that may draw anywhere is a wall nothing after it crosses.
  int wall = -1;
  int groups = 0;
  for (size_t i = 0; i < _sorted.size(); ++i) {
    const DrawItem& item = items[_sorted[i].index];
    // Merging must not cross a layer or order change. The grid can stay, because group numbers
    // keep growing.
    if (i > 0 && std::tie(item.layer, item.order) != std::tie(_sorted[i - 1].layer, _sorted[i - 1].order)) {
      _lookGroups.clear();
    }
    if (!item.footprint) {
      // A wall marks no cells; instead, the last->group > wall test below stops later items from
      // joining any group begun before it.
      _groups[i] = wall = groups++;
      continue;
    }
    const CellRange cells = Cells(item.footprint->bounds);
    const uint64_t look = item.footprint->look;
    auto last = std::find_if(_lookGroups.begin(), _lookGroups.end(), [look](const LookGroup& g) { return g.look == look; });
    int group;
    // Take looks 1, 2, 1: the first two get groups 0 and 1. The third joins group 0 if it shares
    // no cell with the second, and otherwise starts group 2. Look 0 is never merged.
    if (look != 0 && last != _lookGroups.end() && last->group > wall && !Overlaps(cells, last->group)) {
      group = last->group;
    } else {
      group = groups++;
      if (look != 0 && last != _lookGroups.end()) {
        last->group = group;
      } else if (look != 0) {
        _lookGroups.push_back({look, group});
      }
    }
    _groups[i] = group;
    Mark(cells, group);
  }

  // Groups in the order they began, each in drawing order: counted, then placed.
  _groupStarts.assign(static_cast<size_t>(groups) + 1, 0);
  // Counts go one slot up so the running sum yields start positions: group sizes 2 and 1 give {0,
  // 2, 1}, then {0, 2, 3}.
  for (size_t i = 0; i < items.size(); ++i) ++_groupStarts[static_cast<size_t>(_groups[i]) + 1];
  for (size_t g = 1; g < _groupStarts.size(); ++g) _groupStarts[g] += _groupStarts[g - 1];
  _drawList.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    _drawList[_groupStarts[static_cast<size_t>(_groups[i])]++] = items[_sorted[i].index].renderer;
  }
  return _drawList;
}

}  // namespace Kiln
