/*
 * Settles the three identifiers from the device facts, the preference store and the advertising-id
 * service. CollectProps has to run after the store is configured, since it reads the store and may
 * write to it. The advertising id may stay empty, and each later read then tries again.
 */
#include "sdk/core/device_properties/providers/device_ids_props_provider.h"

#include <exception>
#include <random>

#include "platform/core/log.h"
#include "platform/vendor/advertising_id/advertising_id_client.h"
#include "sdk/core/utils/storage.h"

namespace KestrelSdk::Core::DeviceProperties::Providers {

using Utils::Storage;

void DeviceIdsPropsProvider::CollectProps(const DeviceFacts& facts) {
  _idfv = facts.deviceId;
  _idfm = Storage::GetString(kIdfmKey);
  if (_idfm.empty()) {
    _idfm = NewGuidText();
    // Stored as soon as it is made, so that the next launch reads this id back instead of making
    // another.
    Storage::SetString(kIdfmKey, _idfm);
  }
  CollectIdfa();
}

const std::string& DeviceIdsPropsProvider::Idfa() {
  if (_idfa.empty()) CollectIdfa();
  return _idfa;
}

void DeviceIdsPropsProvider::CollectIdfa() {
  _idfa = Storage::GetString(kIdfaKey);
  // A stored id wins, and the service is not asked.
  if (!_idfa.empty()) return;
  try {
    _idfa = Kiln::AdvertisingId::AdvertisingIdClient::GetAdvertisingIdInfo().GetId();
  } catch (const std::exception& error) {
    Kiln::Log::Info(std::string("Advertising id lookup failed: ") + error.what());
  }
}

std::string DeviceIdsPropsProvider::NewGuidText() {
  static constexpr char kDigits[] = "0123456789abcdef";
  // Not the engine's generator: that one is seeded for reproducible runs, and every
  // installation would make the same id.
  std::random_device source;
  std::uniform_int_distribution<int> byteOf(0, 255);
  std::string text;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    // Each byte gives two digits, high half first: 63 gives 63 >> 4 = 3 and 63 & 15 = 15, so "3f".
    // Sixteen bytes and four hyphens make 36 characters.
    const int byte = byteOf(source);
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xf];
  }
  return text;
}

}  // namespace KestrelSdk::Core::DeviceProperties::Providers
