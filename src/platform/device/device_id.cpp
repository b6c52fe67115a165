#include "platform/device/device_id.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/device/hmac_sha256.h"
#include "platform/device/system_text.h"

namespace Kiln {
namespace {

// The engine's key for device ids. Changing it changes the id of every device.
constexpr std::string_view kDeviceIdKey = "Kiln device id/1 9f4c2e7a51b83d06";

bool IsDeviceId(std::string_view text) {
  return text.size() == kDeviceIdLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Drawn from the system's entropy, never from the engine's seeded generator: every installation
// must get its own id, whatever seed the game runs with.
std::string RandomId() {
  std::random_device entropy;
  std::array<std::uint8_t, kDeviceIdLength / 2> bytes;
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(entropy());
  return ToHex(bytes);
}

// Writes beside the file and renames, so that a crash never leaves half an id behind.
bool WriteId(const std::filesystem::path& file, const std::string& id, std::string& problem) {
  std::filesystem::path partial = file;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << id << '\n';
    out.close();
    if (!out) {
      problem = "cannot write " + partial.string();
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, file, error);
  if (error) {
    problem = error.message();
    std::filesystem::remove(partial, error);
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadMachineId(const std::filesystem::path& file) {
  std::string id = ReadSystemText(file);
  if (id.empty() || id == "uninitialized") return std::nullopt;
  return id;
}

std::string DeriveDeviceId(const std::string& machineId) {
  return ToHex(HmacSha256(kDeviceIdKey, machineId)).substr(0, kDeviceIdLength);
}

std::string LoadOrCreateFallbackId(const std::filesystem::path& file) {
  std::error_code error;
  const bool exists = std::filesystem::exists(file, error);
  if (exists) {
    std::ifstream in(file);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    const std::string content = text.str();
    const std::string_view stored = Trim(content);
    if (IsDeviceId(stored)) return std::string(stored);
  }
  std::string id = RandomId();
  std::string problem;
  const bool written = WriteId(file, id, problem);
  if (exists) {
    Log::Warning("The device id file " + file.string() + " holds no valid id; a new id " +
                 (written ? "replaces it" : "serves this run only (" + problem + ")"));
  } else if (!written) {
    Log::Warning("Cannot keep the device id in " + file.string() + " (" + problem + "); it serves this run only");
  }
  return id;
}

}  // namespace Kiln
