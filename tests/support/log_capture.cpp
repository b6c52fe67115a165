#include "support/log_capture.h"

#include <algorithm>

namespace TestSupport {

LogCapture::LogCapture() {
  _previous = Platform::Log::SetSink([this](Platform::LogLevel level, const std::string& text) {
    _lines.push_back(std::string("[") + Platform::Log::LevelName(level) + "] " + text);
  });
}

LogCapture::~LogCapture() { Platform::Log::SetSink(std::move(_previous)); }

bool LogCapture::Contains(const std::string& line) const {
  return std::find(_lines.begin(), _lines.end(), line) != _lines.end();
}

}  // namespace TestSupport
