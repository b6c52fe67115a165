/*
 * Joins the base address and a page path after cutting trailing slashes from a copy of the base.
 */
#include "ui/web_pages_settings.h"

#include <stdexcept>

namespace UI {

std::string WebPagesSettings::PageUrl(const std::string& path) const {
  std::string base = baseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // A base made of slashes alone is empty by now and throws too.
  if (base.empty()) throw std::invalid_argument("the web pages' base address is not set (baseUrl is empty)");
  return base + path;
}

}  // namespace UI
