/*
 * Reads and trims short texts, giving an empty result instead of an error when there is nothing to
 * read.
 */
#include "platform/device/system_text.h"

#include <fstream>

namespace Kiln {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  // For "  ab " first is 2 and the last match 3, so the length is 2.
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string ReadSystemText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  return std::string(Trim(line));
}

}  // namespace Kiln
