#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace LevelTool {

// A level's difficulty figure as a search measured it: how many drags of the search's grid win
// with every seed. It is kept in the level's drag file, with the grid and the digest of the level
// file it was measured on, so that a figure left over from an older level or grid is noticed.
struct Difficulty {
  int winning = 0;
  int drags = 0;
  std::string grid;
  std::string levelDigest;

  double Percent() const { return drags > 0 ? 100.0 * winning / drags : 0.0; }

  // The figure in a drag file, or nothing when the file has none (or cannot be read).
  static std::optional<Difficulty> Load(const std::filesystem::path& dragFile);
};

// A digest of the file's bytes (64-bit FNV-1a, in hex); empty when it cannot be read.
std::string FileDigest(const std::filesystem::path& file);

// The rules the difficulty curve keeps, level numbers counted from 1: the first level about 30 %
// (20 to 40 %), at most 10 % from the tenth level on, at most 1 % on the last, every level
// winnable, and none more than twice as easy as the one before it. Returns the broken rules.
std::vector<std::string> CurveProblems(const std::vector<double>& percents);

}  // namespace LevelTool
