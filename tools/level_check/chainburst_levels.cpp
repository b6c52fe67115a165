// chainburst-levels: the level tool.
//
//   chainburst-levels [--config FILE] [--levels DIR] [--level INDEX]
//       Checks every level of the game configuration: its file reads without error and its
//       layout fits the portrait view; then replays the drag recorded beside it with each of the
//       five seeds and fails when any of them loses.
//   chainburst-levels --search [--angles N] [--lengths MIN:MAX:STEP] [...]
//       Checks the files, then plays each level over a grid of drags, records beside it a drag
//       that wins with all five seeds with the share of such drags, and prints that share as the
//       level's difficulty figure (the smaller, the harder).
//   chainburst-levels [--curve FILE.png] [--sheet FILE.png] [--config FILE] [--levels DIR]
//       Checks the files; --curve prints the recorded difficulty figures of every level, checks
//       that the curve keeps its rules and plots it; --sheet draws every level's first frame on
//       one contact sheet.
//
// Exit status: 0 when every level passed, 1 when one did not, 2 for a bad command line.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "configs/config_error.h"
#include "configs/game_config.h"
#include "difficulty.h"
#include "drag.h"
#include "game/level/level.h"
#include "level_runner.h"
#include "pictures.h"
#include "platform/core/log.h"
#include "platform/render/render_error.h"

namespace {

using LevelTool::CurveProblems;
using LevelTool::Difficulty;
using LevelTool::Drag;
using LevelTool::DrawCurve;
using LevelTool::DrawSheet;
using LevelTool::FileDigest;
using LevelTool::LevelRunner;
using LevelTool::Shrink;

// Showers are random: a level is finished when its drag wins whatever the seed.
constexpr int kSeeds = 5;

struct Options {
  std::filesystem::path config = std::filesystem::path(CB_ASSETS_DIR) / "configs" / "game_config.json";
  std::filesystem::path levels = std::filesystem::path(CB_ASSETS_DIR) / "levels";
  bool search = false;
  std::filesystem::path curve;
  std::filesystem::path sheet;
  int onlyLevel = -1;
  // Five degrees and forty pixels apart: 1152 drags, so that a level at 1 % still has about a
  // dozen winning drags to measure.
  int angles = 72;
  float minLength = 40.0f;
  float maxLength = 640.0f;
  float lengthStep = 40.0f;

  bool Pictures() const { return !curve.empty() || !sheet.empty(); }
  int Lengths() const { return static_cast<int>((maxLength - minLength) / lengthStep + 1e-3f) + 1; }
  // The grid as the drag files record it beside each figure.
  std::string Grid() const {
    char text[96];
    std::snprintf(text, sizeof text, "%d angles, %g:%g:%g px", angles, minLength, maxLength, lengthStep);
    return text;
  }
};

constexpr const char* kUsage =
    "usage: chainburst-levels [--search [--angles N] [--lengths MIN:MAX:STEP]] [--config FILE] [--levels DIR] "
    "[--level INDEX]\n"
    "       chainburst-levels [--curve FILE.png] [--sheet FILE.png] [--config FILE] [--levels DIR]\n";

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
      return argv[++i];
    };
    auto count = [&](int min) {
      std::string text = value();
      char* end = nullptr;
      long number = std::strtol(text.c_str(), &end, 10);
      if (text.empty() || *end != '\0' || number < min || number > 100000) {
        throw std::invalid_argument(arg + " expects a whole number of at least " + std::to_string(min) + ", found \"" +
                                    text + "\"");
      }
      return static_cast<int>(number);
    };
    if (arg == "--config") {
      options.config = value();
    } else if (arg == "--levels") {
      options.levels = value();
    } else if (arg == "--search") {
      options.search = true;
    } else if (arg == "--curve") {
      options.curve = value();
    } else if (arg == "--sheet") {
      options.sheet = value();
    } else if (arg == "--level") {
      options.onlyLevel = count(0);
    } else if (arg == "--angles") {
      options.angles = count(1);
    } else if (arg == "--lengths") {
      std::string text = value();
      if (std::sscanf(text.c_str(), "%f:%f:%f", &options.minLength, &options.maxLength, &options.lengthStep) != 3 ||
          !(options.lengthStep > 0.0f) || !(options.minLength > 0.0f) || options.maxLength < options.minLength) {
        throw std::invalid_argument("--lengths expects MIN:MAX:STEP in pixels with 0 < MIN <= MAX and STEP > 0, found \"" +
                                    text + "\"");
      }
    } else {
      throw std::invalid_argument("unknown argument \"" + arg + "\"");
    }
  }
  if (options.Pictures() && (options.search || options.onlyLevel >= 0)) {
    throw std::invalid_argument("--curve and --sheet picture every level, without --search or --level");
  }
  return options;
}

// The level's file reads and its layout fits the view; otherwise prints why, naming the file.
bool Validate(const LevelRunner& runner, const std::shared_ptr<Configs::Level::LevelConfig>& level,
              const std::filesystem::path& file) {
  if (!level) {
    try {
      Configs::Level::LevelConfig::Load(file);
      std::printf("%s: cannot be read\n", file.c_str());
    } catch (const Configs::ConfigError& error) {
      std::printf("%s\n", error.what());
    }
    return false;
  }
  std::vector<LevelTool::LayoutProblem> problems = runner.LayoutProblems(level);
  for (const auto& problem : problems) {
    std::printf("%s: member \"%s\": %s\n", file.c_str(), problem.member.c_str(), problem.problem.c_str());
  }
  return problems.empty();
}

// How many seeds in a row, from the first, the drag wins (it stops at the first loss).
int WinningSeeds(const LevelRunner& runner, const std::shared_ptr<Configs::Level::LevelConfig>& level, const Drag& drag) {
  Kiln::ScriptedInput script = drag.Script();
  for (int seed = 1; seed <= kSeeds; ++seed) {
    if (!runner.Play(level, script, static_cast<uint64_t>(seed)).won) return seed - 1;
  }
  return kSeeds;
}

bool Search(const Options& options, const LevelRunner& runner, const std::shared_ptr<Configs::Level::LevelConfig>& level,
            const std::filesystem::path& file) {
  const int lengths = options.Lengths();
  std::vector<std::vector<bool>> wins(options.angles, std::vector<bool>(lengths, false));
  int winning = 0;
  for (int a = 0; a < options.angles; ++a) {
    for (int l = 0; l < lengths; ++l) {
      Drag drag{360.0f * static_cast<float>(a) / static_cast<float>(options.angles),
                options.minLength + options.lengthStep * static_cast<float>(l)};
      wins[a][l] = WinningSeeds(runner, level, drag) == kSeeds;
      if (wins[a][l]) ++winning;
    }
  }
  const int drags = options.angles * lengths;
  std::printf("%s: %d explosive balls on %zu platforms: difficulty %.1f%% (%d of %d drags win with all %d seeds)",
              file.filename().c_str(), App::Level::Level::CountExplosiveBalls(*level), level->platforms.size(),
              100.0 * winning / drags, winning, drags, kSeeds);
  if (winning == 0) {
    std::printf("; NOT WINNABLE, no drag recorded\n");
    return false;
  }
  // The recorded drag is the winning one with the most winning neighbours in the grid: the one
  // least likely to turn into a loss when the level or the physics change a little.
  int bestA = 0, bestL = 0, bestScore = -1;
  for (int a = 0; a < options.angles; ++a) {
    for (int l = 0; l < lengths; ++l) {
      if (!wins[a][l]) continue;
      int score = 0;
      for (int da = -1; da <= 1; ++da) {
        for (int dl = -1; dl <= 1; ++dl) {
          int na = (a + da + options.angles) % options.angles, nl = l + dl;
          if (nl >= 0 && nl < lengths && wins[na][nl]) ++score;
        }
      }
      if (score > bestScore) {
        bestScore = score;
        bestA = a;
        bestL = l;
      }
    }
  }
  Drag best{360.0f * static_cast<float>(bestA) / static_cast<float>(options.angles),
            options.minLength + options.lengthStep * static_cast<float>(bestL)};
  best.Save(Drag::FileFor(file), {winning, drags, options.Grid(), FileDigest(file)});
  std::printf("; recorded %.0f deg, %.0f px in %s\n", best.angle, best.length, Drag::FileFor(file).filename().c_str());
  return true;
}

bool Replay(const LevelRunner& runner, const std::shared_ptr<Configs::Level::LevelConfig>& level,
            const std::filesystem::path& file) {
  const std::filesystem::path dragFile = Drag::FileFor(file);
  Kiln::ScriptedInput script;
  try {
    script = Kiln::ScriptedInput::LoadFile(dragFile);
  } catch (const Kiln::ScriptedInputError& error) {
    std::printf("%s: no recorded drag (%s); record one with --search\n", file.c_str(), error.what());
    return false;
  }
  bool allWon = true;
  std::string results;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    LevelTool::Outcome outcome = runner.Play(level, script, static_cast<uint64_t>(seed));
    allWon = allWon && outcome.won;
    char text[96];
    std::snprintf(text, sizeof text, "%sseed %d %s (%d burst, %.1f s)", seed > 1 ? ", " : "", seed,
                  outcome.won ? "won" : "LOST", outcome.burst, outcome.seconds);
    results += text;
  }
  std::printf("%s: %s: %s\n", file.filename().c_str(), allWon ? "wins" : "FAILS", results.c_str());
  return allWon;
}

// The recorded figure of the level, or why there is none that fits the level file and the grid.
std::optional<Difficulty> RecordedDifficulty(const Options& options, const std::filesystem::path& file, size_t index) {
  const std::optional<Difficulty> difficulty = Difficulty::Load(Drag::FileFor(file));
  const std::string search = "; run chainburst-levels --search --level " + std::to_string(index);
  if (!difficulty) {
    std::printf("%s: no difficulty figure recorded%s\n", file.c_str(), search.c_str());
  } else if (difficulty->levelDigest != FileDigest(file)) {
    std::printf("%s: the difficulty figure was measured on an older version of the level%s\n", file.c_str(),
                search.c_str());
  } else if (difficulty->grid != options.Grid()) {
    std::printf("%s: the difficulty figure was measured over another grid (%s, not %s)%s\n", file.c_str(),
                difficulty->grid.c_str(), options.Grid().c_str(), search.c_str());
  } else {
    return difficulty;
  }
  return std::nullopt;
}

// Prints the figure of every level and the broken rules of the curve; true when it keeps them all.
bool CheckCurve(const std::vector<Difficulty>& figures, const std::shared_ptr<Configs::GameConfig>& config) {
  std::vector<double> percents;
  for (size_t i = 0; i < figures.size(); ++i) {
    percents.push_back(figures[i].Percent());
    std::printf("level %2zu  %s  %5.1f %%  (%4d of %d drags)  %s\n", i + 1, config->levelFiles[i].filename().c_str(),
                figures[i].Percent(), figures[i].winning, figures[i].drags,
                std::string(static_cast<size_t>(std::lround(figures[i].Percent())), '#').c_str());
  }
  const std::vector<std::string> problems = CurveProblems(percents);
  for (const std::string& problem : problems) std::printf("difficulty curve: %s\n", problem.c_str());
  if (problems.empty()) std::printf("the difficulty curve keeps every rule\n");
  return problems.empty();
}

// Checks every level's file, then draws the sheet and the curve that are asked for.
int Pictures(const Options& options, const std::shared_ptr<Configs::GameConfig>& config) {
  LevelRunner runner(config);
  bool passed = true;
  std::vector<Kiln::PixelBuffer> frames;
  std::vector<Difficulty> figures;
  for (size_t index = 0; index < config->levels.size(); ++index) {
    const std::filesystem::path& file = config->levelFiles[index];
    if (!Validate(runner, config->levels[index], file)) {
      passed = false;
      continue;
    }
    // A quarter of the frame each: ten levels side by side stay readable.
    if (!options.sheet.empty()) frames.push_back(Shrink(runner.FirstFrame(index), 4));
    if (options.curve.empty()) continue;
    std::optional<Difficulty> difficulty = RecordedDifficulty(options, file, index);
    passed = passed && difficulty.has_value();
    if (difficulty) figures.push_back(*difficulty);
  }
  if (!passed) {
    std::printf("the pictures need every level to pass\n");
    return 1;
  }
  try {
    if (!options.sheet.empty()) {
      DrawSheet(frames, options.sheet);
      std::printf("contact sheet of %zu levels in %s\n", frames.size(), options.sheet.c_str());
    }
    if (!options.curve.empty()) {
      passed = CheckCurve(figures, config);
      std::vector<double> percents;
      for (const Difficulty& figure : figures) percents.push_back(figure.Percent());
      DrawCurve(percents, options.curve);
      std::printf("difficulty curve in %s\n", options.curve.c_str());
    }
  } catch (const Kiln::RenderError& error) {
    std::printf("%s\n", error.what());
    return 1;
  }
  return passed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = ParseOptions(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "chainburst-levels: %s\n%s", error.what(), kUsage);
    return 2;
  }
  std::shared_ptr<Configs::GameConfig> config;
  try {
    // Broken level files leave empty slots, which the checks below report one by one.
    Kiln::Log::Sink previous = Kiln::Log::SetSink([](Kiln::LogLevel, const std::string&) {});
    config = Configs::GameConfig::Load(options.config, options.levels);
    Kiln::Log::SetSink(previous);
  } catch (const Configs::ConfigError& error) {
    std::printf("%s\n", error.what());
    return 1;
  }
  if (options.onlyLevel >= static_cast<int>(config->levels.size())) {
    std::fprintf(stderr, "chainburst-levels: --level expects an index below %zu\n", config->levels.size());
    return 2;
  }
  // The runs' own information lines are left out; their warnings and errors are shown.
  Kiln::Log::SetMinimumLevel(Kiln::LogLevel::Warning);
  if (options.Pictures()) return Pictures(options, config);
  LevelRunner runner(config);
  int failed = 0;
  for (size_t index = 0; index < config->levels.size(); ++index) {
    if (options.onlyLevel >= 0 && static_cast<int>(index) != options.onlyLevel) continue;
    const auto& level = config->levels[index];
    const std::filesystem::path& file = config->levelFiles[index];
    bool passed = Validate(runner, level, file) &&
                  (options.search ? Search(options, runner, level, file) : Replay(runner, level, file));
    if (!passed) ++failed;
    std::fflush(stdout);
  }
  std::printf("%s\n", failed == 0 ? "every level passed" : (std::to_string(failed) + " level(s) failed").c_str());
  return failed == 0 ? 0 : 1;
}
