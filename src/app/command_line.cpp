/*
 * Turns the argument list into a CommandLine in one pass from left to right, throwing
 * CommandLineError at the first bad argument. Flags of the program itself are handled by name; any
 * other is looked up in AppSettings::Entries(), the same table that supplies the last part of the
 * usage text. A repeated flag overwrites its earlier value, except that screenshots and developer
 * commands add up.
 */
#include "app/command_line.h"

#include <charconv>

#include "app/app_settings.h"
#include "services/offers/ads_developer_menu.h"

namespace App {
namespace {

// `minimum` is inclusive, and its type picks the range of the result.
template <class T>
T ParseNumber(const std::string& flag, const std::string& text, T minimum) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be the number: "12x" leaves `end` at the "x". Overflow is an error too,
  // such as 3000000000 for the 32-bit --level, and so is "-1" for the unsigned --seed, where
  // from_chars takes no minus sign.
  if (error != std::errc() || end != text.data() + text.size() || value < minimum) {
    throw CommandLineError(flag + " expects a whole number of at least " + std::to_string(minimum) + ", got \"" +
                           text + "\"");
  }
  return value;
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    // Moves `i` onto the value, so the loop's own increment then passes it. The next argument is
    // taken whatever it looks like: "--settings --headless" names a file called "--headless".
    // `flag` still refers to the flag itself, which keeps the error messages right.
    auto value = [&]() -> std::string {
      if (i + 1 >= arguments.size()) throw CommandLineError(flag + " needs a value");
      return arguments[++i];
    };
    if (flag == "--help" || flag == "-h") {
      // Parsing goes on after this, so a bad flag later in the list still throws.
      line.help = true;
    } else if (flag == "--data-dir") {
      line.dataDir = value();
      // An empty argument counts as present for value(), so it is refused here.
      if (line.dataDir->empty()) throw CommandLineError("--data-dir needs a folder");
    } else if (flag == "--settings") {
      line.settingsFile = value();
    } else if (flag == "--headless") {
      line.headless = true;
    } else if (flag == "--frames") {
      line.frames = ParseNumber<int64_t>(flag, value(), 0);
    } else if (flag == "--seed") {
      line.seed = ParseNumber<uint64_t>(flag, value(), 0);
    } else if (flag == "--log-level") {
      std::string level = value();
      if (!Kiln::Log::ParseLevel(level, line.logLevel)) {
        throw CommandLineError("--log-level expects info, warning or error, got \"" + level + "\"");
      }
    } else if (flag == "--realtime") {
      line.realtime = true;
    } else if (flag == "--level") {
      line.level = ParseNumber<int32_t>(flag, value(), 0);
    } else if (flag == "--input") {
      line.inputFile = value();
    } else if (flag == "--dev-menu") {
      std::string command = value();
      if (!Services::Offers::AdsDeveloperMenu::IsCommand(command)) {
        throw CommandLineError("--dev-menu expects interstitial, rewarded, banner, hide-banner, debug-menu or \"offer ID\", got \"" +
                               command + "\"");
      }
      line.developerCommands.push_back(std::move(command));
    } else if (flag == "--screenshot") {
      // Starts without a frame, which stands for the last one; a --screenshot-frame after it may
      // fill that in.
      line.screenshots.push_back({value(), std::nullopt});
    } else if (flag == "--screenshot-frame") {
      // Applies to the latest screenshot and only once. In "--screenshot a.png --screenshot-frame
      // 5 --screenshot b.png", a.png gets frame 5 and b.png the last frame.
      if (line.screenshots.empty() || line.screenshots.back().frame) {
        throw CommandLineError("--screenshot-frame follows the --screenshot it belongs to");
      }
      line.screenshots.back().frame = ParseNumber<int64_t>(flag, value(), 1);
    } else {
      bool known = false;
      for (const AppSettings::Entry& entry : AppSettings::Entries()) {
        if (flag == entry.flag) {
          std::string text = value();
          try {
            // A trial run on a temporary, so that a bad value is reported while the flags are
            // parsed. Its result is dropped.
            AppSettings().Apply(entry, text, flag);
          } catch (const std::invalid_argument& e) {
            throw CommandLineError(e.what());
          }
          // Kept as text under the member name, because flags take effect only after the settings
          // file and the environment.
          line.settings[entry.member] = text;
          known = true;
        }
      }
      if (!known) throw CommandLineError("unknown flag \"" + flag + "\" (see --help)");
    }
  }
  return line;
}

std::string CommandLine::Usage() {
  std::string text =
      "Usage: chainburst [flags]\n"
      "  --help               show this text\n"
      "  --data-dir DIR       folder of the preference file (default: the user's data folder)\n"
      "  --settings FILE      settings file (default: assets/settings.json)\n"
      "  --headless           no window, no sound; a stepped clock of 1/60 s per frame\n"
      "  --frames N           quit after N frames (default: run until interrupted)\n"
      "  --seed N             seed of the random numbers, to replay a run (default: drawn at start, logged)\n"
      "  --log-level LEVEL    info, warning or error (default info)\n"
      "  --realtime           headless frames paced at 60 per second on the real clock\n"
      "  --level N            start level N (zero-based) at once\n"
      "  --input FILE         play a scripted input file (timed pointer events in screen pixels)\n"
      "  --dev-menu COMMAND   once advertising is up: interstitial, rewarded, banner, hide-banner,\n"
      "                       debug-menu or \"offer ID\" (repeatable; F1 opens the menu in the window)\n"
      "  --screenshot FILE    save a PNG of the screen (repeatable) ...\n"
      "  --screenshot-frame N ... after frame N (default: the last frame)\n"
      "Settings (override the settings file and the environment):\n";
  // Generated from the table, so a new setting shows up here without an edit; the flags above are
  // listed by hand and have to be kept in step with Parse.
  for (const AppSettings::Entry& entry : AppSettings::Entries()) {
    text += "  " + std::string(entry.flag) + " " + entry.valueName + "   (environment: " + entry.environmentVariable +
            ")\n";
  }
  return text;
}

}  // namespace App
