/*
 * Diverts log lines into memory and puts the former sink back on destruction, so nested captures
 * must end in reverse order of their start.
 */
#include "support/log_capture.h"

#include <algorithm>

namespace TestSupport {

LogCapture::LogCapture() {
  _previous = Kiln::Log::SetSink([this](Kiln::LogLevel level, const std::string& text) {
    _lines.push_back(std::string("[") + Kiln::Log::LevelName(level) + "] " + text);
  });
}

LogCapture::~LogCapture() { Kiln::Log::SetSink(std::move(_previous)); }

bool LogCapture::Contains(const std::string& line) const {
  return std::find(_lines.begin(), _lines.end(), line) != _lines.end();
}

}  // namespace TestSupport
