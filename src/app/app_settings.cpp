#include "app/app_settings.h"

#include "configs/json_asset.h"

namespace App {

const std::vector<AppSettings::Entry>& AppSettings::Entries() {
  static const std::vector<Entry> entries = {
      {"siphonBaseUrl", "CHAINBURST_SIPHON_URL", "--siphon-url", &AppSettings::siphonBaseUrl},
      {"prismBaseUrl", "CHAINBURST_PRISM_URL", "--prism-url", &AppSettings::prismBaseUrl},
      {"geoIpBaseUrl", "CHAINBURST_GEOIP_URL", "--geoip-url", &AppSettings::geoIpBaseUrl},
      {"probeUrl", "CHAINBURST_PROBE_URL", "--probe-url", &AppSettings::probeUrl},
      {"webPagesBaseUrl", "CHAINBURST_WEB_PAGES_URL", "--web-pages-url", &AppSettings::webPagesBaseUrl},
  };
  return entries;
}

AppSettings AppSettings::Load(const std::filesystem::path& file) {
  Configs::JsonAsset asset = Configs::JsonAsset::Load(file);
  Configs::JsonValue root = asset.Root();
  std::vector<std::string> members;
  for (const Entry& entry : Entries()) members.push_back(entry.member);
  root.ExpectOnlyMembers(members);
  AppSettings settings;
  for (const Entry& entry : Entries()) settings.*entry.field = root.Member(entry.member).String();
  return settings;
}

void AppSettings::ApplyEnvironment(
    const std::function<std::optional<std::string>(const std::string&)>& getEnvironment) {
  for (const Entry& entry : Entries()) {
    if (auto value = getEnvironment(entry.environmentVariable)) this->*entry.field = *value;
  }
}

}  // namespace App
