#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace TestSupport {

struct CommandRun {
  int exitCode;
  std::string output;
};

// Runs `program` with `arguments` (shell words) and waits for it; its standard error is merged
// into the output. The exit code is -1 when it did not end by itself.
inline CommandRun RunCommand(const std::string& program, const std::string& arguments) {
  const std::string command = "'" + program + "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "cannot start " + command};
  std::string output;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace TestSupport
