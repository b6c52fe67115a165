/*
 * Keeps the locale's language, lower-cased, and its country, unchanged; the two calls are
 * independent of each other.
 */
#include "sdk/core/device_properties/providers/locale_props_provider.h"

#include <algorithm>
#include <cctype>

namespace KestrelSdk::Core::DeviceProperties::Providers {

void LocalePropsProvider::CollectLocaleCode(const DeviceFacts& facts) {
  _localeCode = facts.localeLanguage;
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char may hold. "EN" becomes "en".
  std::transform(_localeCode.begin(), _localeCode.end(), _localeCode.begin(),
                 [](unsigned char c) { return std::tolower(c); });
}

void LocalePropsProvider::CollectCountryCode(const DeviceFacts& facts) { _countryCode = facts.localeCountry; }

}  // namespace KestrelSdk::Core::DeviceProperties::Providers
