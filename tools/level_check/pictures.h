#pragma once

#include <filesystem>
#include <vector>

#include "platform/render/render_device.h"

namespace LevelTool {

// The frame shrunk by a whole factor, each pixel the mean of a factor x factor block.
Kiln::PixelBuffer Shrink(const Kiln::PixelBuffer& frame, int factor);

// The contact sheet: every level's first frame, numbered, ten to a row. Drawn offscreen as the
// game's screenshots are; throws Kiln::RenderError naming the file when it cannot be written.
void DrawSheet(const std::vector<Kiln::PixelBuffer>& frames, const std::filesystem::path& file);

// The difficulty curve: each level's share of winning drags as a bar on a logarithmic axis, with
// the limits of the tenth and the last level.
void DrawCurve(const std::vector<double>& percents, const std::filesystem::path& file);

}  // namespace LevelTool
