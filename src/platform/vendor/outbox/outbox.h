#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/subscription.h"

namespace Kiln {

// What an outside SDK's stand-in was asked to send: every call it received, in order, one JSON
// object a line, in "outbox/<file name>" of the data folder of the engine running when the first
// call came. Lines are kept in memory and written when enough have gathered, when the
// application is paused and when it quits; from the quit on, each line is written at once. A
// file that cannot be written costs one warning and the lines of that write; the game goes on.
class Outbox {
 public:
  static constexpr const char* kFolderName = "outbox";
  // Lines held before they are written without waiting for a pause or the quit.
  static constexpr size_t kFlushBytes = 64 * 1024;

  explicit Outbox(std::string fileName) : _fileName(std::move(fileName)) {}
  Outbox(const Outbox&) = delete;
  Outbox& operator=(const Outbox&) = delete;

  // Keeps one call. Needs a running engine.
  void Record(const nlohmann::ordered_json& call);
  // Writes the lines held so far.
  void Flush();
  // Empty until the first call was recorded.
  const std::filesystem::path& File() const { return _file; }

 private:
  void Open();

  std::string _fileName;
  std::filesystem::path _file;
  std::string _pending;
  bool _quitting = false;
  bool _warned = false;
  Subscription _quit;
  Subscription _pause;
};

}  // namespace Kiln
