/*
 * Renders JSON values as bare text; invalid UTF-8 inside dumped ones is replaced instead of
 * throwing.
 */
#include "analytics/analytics_value.h"

namespace Corvel::Analytics {

std::string PlainText(const Value& value) {
  if (value.is_string()) return value.get_ref<const std::string&>();
  return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

}  // namespace Corvel::Analytics
