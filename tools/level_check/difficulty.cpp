/*
 * Turns stored search results and level files into values that can be compared, and checks a whole
 * run of levels against the difficulty curve. Load reads the figure with its grid and digest but
 * compares neither, so noticing a stale figure is left to its caller, who can set levelDigest
 * against FileDigest of the level file. CurveProblems works on plain percentages alone, in level
 * order.
 */
#include "difficulty.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace LevelTool {
namespace {

constexpr double kFirstMinPercent = 20.0;
constexpr double kFirstMaxPercent = 40.0;
constexpr size_t kTenthLevel = 10;
constexpr double kTenthMaxPercent = 10.0;
constexpr double kLastMaxPercent = 1.0;
constexpr double kMaxEasing = 2.0;

std::string Percent(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %%", value);
  return text;
}

}  // namespace

std::optional<Difficulty> Difficulty::Load(const std::filesystem::path& dragFile) {
  std::ifstream in(dragFile, std::ios::binary);
  nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
  // Parsing runs without exceptions: a missing or malformed file gives a discarded value, which is
  // no object and ends here.
  if (!root.is_object()) return std::nullopt;
  auto search = root.find("search");
  if (search == root.end() || !search->is_object()) return std::nullopt;
  Difficulty difficulty;
  difficulty.winning = search->value("winning", -1);
  difficulty.drags = search->value("drags", 0);
  difficulty.grid = search->value("grid", "");
  difficulty.levelDigest = search->value("level", "");
  // The defaults make absent counts fail: winning becomes -1, while a measured 0 is kept.
  if (difficulty.winning < 0 || difficulty.drags <= 0 || difficulty.winning > difficulty.drags) return std::nullopt;
  return difficulty;
}

std::string FileDigest(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  uint64_t hash = 0xcbf29ce484222325ull;
  for (auto it = std::istreambuf_iterator<char>(in); it != std::istreambuf_iterator<char>(); ++it) {
    // The cast keeps bytes from 0x80 up from being sign-extended into the hash's upper bits.
    hash = (hash ^ static_cast<unsigned char>(*it)) * 0x100000001b3ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::vector<std::string> CurveProblems(const std::vector<double>& percents) {
  std::vector<std::string> problems;
  if (percents.empty()) return problems;
  auto level = [](size_t index) { return "level " + std::to_string(index + 1); };
  if (percents.front() < kFirstMinPercent || percents.front() > kFirstMaxPercent) {
    problems.push_back(level(0) + " is at " + Percent(percents.front()) + ", not about 30 % (" +
                       Percent(kFirstMinPercent) + " to " + Percent(kFirstMaxPercent) + ")");
  }
  for (size_t i = 0; i < percents.size(); ++i) {
    if (percents[i] <= 0.0) problems.push_back(level(i) + " is not winnable");
    // Index 9 is level 10, the first one held to this limit.
    if (i + 1 >= kTenthLevel && percents[i] > kTenthMaxPercent) {
      problems.push_back(level(i) + " is at " + Percent(percents[i]) + ", above " + Percent(kTenthMaxPercent) +
                         " from level " + std::to_string(kTenthLevel) + " on");
    }
    // After a level at 5 %, 10 % still passes and 12 % is reported.
    if (i > 0 && percents[i] > kMaxEasing * percents[i - 1]) {
      problems.push_back(level(i) + " is at " + Percent(percents[i]) + ", more than twice as easy as " + level(i - 1) +
                         " at " + Percent(percents[i - 1]));
    }
  }
  if (percents.back() > kLastMaxPercent) {
    problems.push_back(level(percents.size() - 1) + ", the last, is at " + Percent(percents.back()) + ", above " +
                       Percent(kLastMaxPercent));
  }
  return problems;
}

}  // namespace LevelTool
