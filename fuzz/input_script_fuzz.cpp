// Feeds arbitrary bytes to the reader of input scripts (--input). A script may be refused only
// with a Kiln::ScriptedInputError; the events of one it accepts never go back in time. Every
// crash, hang or other escaping error is a finding.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/input/scripted_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const Kiln::ScriptedInput script = Kiln::ScriptedInput::Parse(FuzzSupport::Text(data, size), "fuzz.json");
    double previous = 0.0;
    for (const Kiln::ScriptedTouch& touch : script.Events()) {
      if (touch.time < previous) std::abort();
      previous = touch.time;
    }
  } catch (const Kiln::ScriptedInputError&) {
  }
  return 0;
}
