/*
 * Collects calls as JSON lines in memory and appends them to a file in batches. The first record
 * resolves the path and subscribes to the application's quit and pause events; a full buffer, a
 * pause or quitting triggers the write.
 */
#include "platform/vendor/outbox/outbox.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace Kiln {

void Outbox::Record(const nlohmann::ordered_json& call) {
  if (_file.empty()) Open();
  // Invalid UTF-8 is replaced instead of making dump throw, so odd text in a call cannot break its
  // caller.
  _pending += call.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  _pending += '\n';
  if (_quitting || _pending.size() >= kFlushBytes) Flush();
}

void Outbox::Open() {
  Engine& engine = Engine::Current();
  _file = engine.Options().dataDir / kFolderName / _fileName;
  _quit = engine.Application().OnQuit([this] {
    // Set before the flush and left set: calls recorded during the rest of the shutdown are
    // written at once.
    _quitting = true;
    Flush();
  });
  _pause = engine.Application().OnPauseChanged([this](bool paused) {
    if (paused) Flush();
  });
}

void Outbox::Flush() {
  if (_pending.empty()) return;
  // The batch leaves the buffer before the write, so a failed write drops it rather than letting
  // the buffer grow.
  std::string lines = std::move(_pending);
  _pending.clear();
  std::error_code error;
  std::filesystem::create_directories(_file.parent_path(), error);
  std::string reason;
  if (error) {
    reason = error.message();
  } else {
    std::ofstream out(_file, std::ios::binary | std::ios::app);
    if (out) out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    if (!out) reason = std::strerror(errno);
  }
  // Warns once per outbox, however many later writes fail.
  if (!reason.empty() && !_warned) {
    _warned = true;
    Log::Warning("Outbox \"" + _file.string() + "\" cannot be written (" + reason + "); the calls it would record are lost");
  }
}

}  // namespace Kiln
