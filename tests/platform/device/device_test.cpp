/*
 * Creates Device objects over a temporary folder and checks what they report: unique id, maker and
 * model, operating system, display and network reach. The fixture's options point the system files
 * into that folder, so a test sets up its case by writing or leaving out files before the device
 * reads them. Where an id must last, a second new device is asked for it, which rules out an
 * answer from the first one's memory. The display test starts and stops SDL's video subsystem,
 * which is state of the whole process.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/device/device.h"
#include "platform/device/reachability.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

using namespace Kiln;

namespace {

// It has the same form as a device id, so a check of the form alone would not notice the machine
// id being passed through.
constexpr const char* kMachineId = "0123456789abcdef0123456789abcdef";

// A device whose system files all lie in one temporary folder, with its data folder beside them.
class DeviceTest : public ::testing::Test {
 protected:
  // The member _dir is built before this body runs, so DataDir() can be used here. Without the
  // folder a fallback id could not be kept.
  DeviceTest() { std::filesystem::create_directories(DataDir()); }

  std::filesystem::path DataDir() const { return _dir / "data"; }
  std::filesystem::path MachineIdFile() const { return _dir / "machine-id"; }
  std::filesystem::path FallbackFile() const { return DataDir() / Device::kFallbackIdFileName; }

  DeviceOptions Options() const {
    DeviceOptions options;
    options.dataDir = DataDir();
    options.osReleaseFiles = {_dir / "os-release"};
    options.dmiDir = _dir / "dmi";
    options.machineIdFile = MachineIdFile();
    return options;
  }
  std::string UniqueIdOfANewDevice() const { return Device(Options()).UniqueId(); }

  static void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // a device reads it.
    std::ofstream(file) << text;
  }
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static bool IsHexId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
  }

  TestSupport::TempDir _dir;
};

}  // namespace

TEST_F(DeviceTest, IdFromTheMachineIdIsAStableKeyedHashThatNeverShowsTheMachineId) {
  Write(MachineIdFile(), std::string(kMachineId) + "\n");
  TestSupport::LogCapture log;
  const std::string id = UniqueIdOfANewDevice();
  EXPECT_EQ(id, UniqueIdOfANewDevice());
  // The key is part of the id: changing it would give every device a new one.
  EXPECT_EQ(id, "1b1f4f522f26354c6e8de6ebb51b32db");
  EXPECT_NE(id, kMachineId);
  // With a usable machine id no random id may be made, so its file must not appear.
  EXPECT_FALSE(std::filesystem::exists(FallbackFile()));
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(kMachineId), std::string::npos) << line;

  Write(MachineIdFile(), "fedcba9876543210fedcba9876543210\n");
  const std::string other = UniqueIdOfANewDevice();
  EXPECT_TRUE(IsHexId(other));
  EXPECT_NE(other, id);
}

TEST_F(DeviceTest, WithoutAMachineIdARandomIdIsKeptInTheDataFolder) {
  // Missing, empty, or not yet set up by the system.
  for (const char* machineId : {static_cast<const char*>(nullptr), "", " \n", "uninitialized\n"}) {
    SCOPED_TRACE(machineId ? machineId : "no file");
    std::filesystem::remove(MachineIdFile());
    // The fallback id of the previous round would otherwise be taken up again and no new one made.
    std::filesystem::remove(FallbackFile());
    if (machineId) Write(MachineIdFile(), machineId);
    TestSupport::LogCapture log;
    const std::string id = UniqueIdOfANewDevice();
    EXPECT_TRUE(IsHexId(id)) << id;
    EXPECT_EQ(Read(FallbackFile()), id + "\n");
    EXPECT_EQ(UniqueIdOfANewDevice(), id);
    // A result of 0 from rfind with position 0 means the line starts with the prefix. Making a
    // first id is the normal course here and must not warn.
    for (const std::string& line : log.Lines()) EXPECT_NE(line.rfind("[warning]", 0), 0u) << line;
  }
}

TEST_F(DeviceTest, EveryInstallationGetsItsOwnFallbackId) {
  const std::string first = UniqueIdOfANewDevice();
  std::filesystem::remove(FallbackFile());
  EXPECT_NE(UniqueIdOfANewDevice(), first);
}

TEST_F(DeviceTest, AMalformedFallbackIdIsReplacedWithAWarning) {
  // A valid id is exactly 32 lower-case hex digits. The cases break this by being empty, by other
  // characters, with 31 and 33 digits, with capitals, and with 32 digits split by a line break.
  const char* contents[] = {"", "\n", "not an id", "0123456789abcdef0123456789abcde",
                            "0123456789abcdef0123456789abcdef0", "0123456789ABCDEF0123456789ABCDEF",
                            "0123456789abcdef\n0123456789abcdef"};
  for (const char* content : contents) {
    SCOPED_TRACE(content);
    Write(FallbackFile(), content);
    TestSupport::LogCapture log;
    const std::string id = UniqueIdOfANewDevice();
    EXPECT_TRUE(IsHexId(id)) << id;
    EXPECT_TRUE(log.Contains("[warning] The device id file " + FallbackFile().string() +
                             " holds no valid id; a new id replaces it"));
    EXPECT_EQ(Read(FallbackFile()), id + "\n");
    // After this only the second device's lines are counted: one info line and no warning, since
    // the replaced file now holds a valid id.
    log.Clear();
    EXPECT_EQ(UniqueIdOfANewDevice(), id);
    EXPECT_TRUE(log.Lines().size() == 1 && log.Lines()[0].rfind("[info]", 0) == 0) << testing::PrintToString(log.Lines());
  }
}

TEST_F(DeviceTest, AFallbackIdThatCannotBeKeptStillServesTheRun) {
  DeviceOptions options = Options();
  // Neither of these folders exists, so an id can be made but not written.
  options.dataDir = _dir / "missing" / "folder";
  Device device(options);
  TestSupport::LogCapture log;
  const std::string id = device.UniqueId();
  EXPECT_TRUE(IsHexId(id)) << id;
  // No file holds the id, so the device itself must remember it. The second call must also log
  // nothing, as the count of two lines below covers both calls.
  EXPECT_EQ(device.UniqueId(), id);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[1].rfind("[warning] Cannot keep the device id in " +
                                     (options.dataDir / Device::kFallbackIdFileName).string(), 0),
            0u)
      << log.Lines()[1];
}

TEST_F(DeviceTest, MakerAndModelComeFromTheFirmwareOrAreUnknown) {
  Write(_dir / "dmi" / "sys_vendor", "LENOVO\n");
  Write(_dir / "dmi" / "product_name", "   \n");
  Device device(Options());
  EXPECT_EQ(device.Maker(), "LENOVO");
  EXPECT_EQ(device.Model(), "unknown");

  std::filesystem::remove_all(_dir / "dmi");
  Device bare(Options());
  EXPECT_EQ(bare.Maker(), "unknown");
  EXPECT_EQ(bare.Model(), "unknown");
  // What was read once is kept for the run.
  EXPECT_EQ(device.Maker(), "LENOVO");
}

TEST_F(DeviceTest, OperatingSystemComesFromTheOsReleaseFile) {
  Write(_dir / "os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\n");
  Device device(Options());
  EXPECT_EQ(device.Os().name, "Debian GNU/Linux");
  EXPECT_EQ(device.Os().prettyName, "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(device.Os().version, "12");
}

TEST_F(DeviceTest, AHeadlessRunOrOneWithoutVideoReportsTheVirtualScreen) {
  const DisplayMetrics virtualScreen{720, 1280, Device::kDefaultDpi};
  // Options() leaves headless at its default; the windowed options below differ only in turning it
  // off.
  EXPECT_EQ(Device(Options()).Display(), virtualScreen);

  DeviceOptions windowed = Options();
  windowed.headless = false;
  // This holds only if no earlier test left video running. The test shuts the subsystem down at
  // its end for the same reason.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_EQ(Device(windowed).Display(), virtualScreen);

  // The tests run on SDL's offscreen video driver, whose display is not the virtual screen.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Rect bounds;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0) << SDL_GetError();
  const DisplayMetrics display = Device(windowed).Display();
  EXPECT_EQ(display.width, bounds.w);
  EXPECT_EQ(display.height, bounds.h);
  EXPECT_GT(display.dpi, 0.0f);
  // Headless still decides while video is running.
  EXPECT_EQ(Device(Options()).Display(), virtualScreen);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(DeviceTest, ReachabilityCanBeOverriddenAndRestored) {
  Device device(Options());
  // The machine that runs the test may or may not have a network, so the real answer is read first
  // instead of being assumed.
  const bool actual = HasNetworkInterface();
  EXPECT_EQ(device.IsInternetReachable(), actual);
  device.SetReachabilityOverride(false);
  EXPECT_FALSE(device.IsInternetReachable());
  device.SetReachabilityOverride(true);
  EXPECT_TRUE(device.IsInternetReachable());
  device.SetReachabilityOverride(std::nullopt);
  EXPECT_EQ(device.IsInternetReachable(), actual);
}
