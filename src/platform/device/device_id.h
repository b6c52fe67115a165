#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Kiln {

// Identifiers are 32 lower-case hexadecimal digits (128 bits).
inline constexpr std::size_t kDeviceIdLength = 32;

// The machine id of a machine-id file (systemd's /etc/machine-id), or nothing when the file is
// missing, empty or still "uninitialized".
std::optional<std::string> ReadMachineId(const std::filesystem::path& file);

// The device id derived from a machine id: a keyed hash under the engine's own key, so that the
// machine id cannot be read back from it nor matched with the ids other programs derive from it.
std::string DeriveDeviceId(const std::string& machineId);

// The id kept in `file` for a device without a machine id. A missing file gets a fresh random id;
// an unreadable or malformed one is replaced by a fresh id with a warning naming the file. When the
// id cannot be written it still serves this run, with a warning.
std::string LoadOrCreateFallbackId(const std::filesystem::path& file);

}  // namespace Kiln
