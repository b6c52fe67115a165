#pragma once

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace TestSupport {

// Captures every log line while alive, formatted as on standard error ("[info] text").
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return _lines; }
  bool Contains(const std::string& line) const;
  void Clear() { _lines.clear(); }

 private:
  std::vector<std::string> _lines;
  Kiln::Log::Sink _previous;
};

}  // namespace TestSupport
