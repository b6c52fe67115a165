// Shared by the fuzz targets: a scratch folder for the files and the preference store the
// readers under test take their input from, and a log that keeps quiet.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"

namespace FuzzSupport {

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// A folder of this process, removed at exit. The log is silenced once it exists: every input
// logs its error, and writing them all would slow the fuzzing down.
inline const std::filesystem::path& ScratchFolder() {
  static const struct Folder {
    Folder() : path(std::filesystem::temp_directory_path() / ("chainburst-fuzz-" + std::to_string(getpid()))) {
      std::filesystem::create_directories(path);
      Kiln::Log::SetSink([](Kiln::LogLevel, const std::string&) {});
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
  } folder;
  return folder.path;
}

// Writes `text` to the scratch file `name` and returns its path.
inline std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
  const std::filesystem::path file = ScratchFolder() / name;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  return file;
}

// One preference store for the process, emptied before every input.
inline Kiln::PreferenceStore& FreshPreferences() {
  static std::unique_ptr<Kiln::PreferenceStore> store = Kiln::PreferenceStore::Open(ScratchFolder() / "prefs.db");
  store->DeleteAll();
  return *store;
}

}  // namespace FuzzSupport
