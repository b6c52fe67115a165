/*
 * Connects the hub and the AppsFlyer SDK in both directions. Events go out as flat text maps,
 * while the install attribution comes in through a handler component on a scene object and is
 * passed back to the hub as user properties. Initialize attaches that handler before it starts the
 * SDK, so a receiver is in place when conversion data arrives. The module keeps a raw pointer to
 * the handler beside a weak lifetime token, and AttributionHandler checks the token before handing
 * the pointer out.
 */
#include "analytics/apps_flyer_module/apps_flyer_analytics_module.h"

#include <map>
#include <stdexcept>
#include <utility>

#include "analytics/analytics.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"
#include "platform/vendor/apps_flyer/apps_flyer.h"

namespace Corvel::Analytics::AppsFlyerModule {
namespace {

using Kiln::AppsFlyer::AppsFlyer;

// Attribution entries sent as user properties, under their new names.
constexpr std::pair<const char*, const char*> kAttributionProperties[] = {
    {"af_status", "af_status"},
    {"media_source", "af_media_source"},
    {"campaign", "af_campaign"},
    {"campaign_id", "af_campaign_id"},
};

}  // namespace

void AppsFlyerAnalyticsModule::Initialize(const std::string& appId, const std::string& devKey) {
  SetupAppsFlyerObject();
  AppsFlyer::InitSDK(devKey, appId);
  AppsFlyer::StartSDK();
  Analytics::RegisterAnalyticsModule(shared_from_this());
}

void AppsFlyerAnalyticsModule::SetupAppsFlyerObject() {
  Kiln::GameObject* object = Kiln::GameObject::Find(kObjectName);
  if (!object) {
    Kiln::SceneManager& scenes = Kiln::Engine::Current().Scenes();
    Kiln::Scene* scene = scenes.ActiveScene();
    object = &Kiln::GameObject::Create(kObjectName, scene ? *scene : scenes.PersistentScene());
  }
  _afAttributionHandler = &object->AddComponent<AppsFlyerAttributionHandler>();
  _handlerLifetime = _afAttributionHandler->Lifetime().Watch();
}

void AppsFlyerAnalyticsModule::SetUserId(const std::string& userId) { AppsFlyer::SetCustomerUserId(userId); }

void AppsFlyerAnalyticsModule::TrackScreenView(const std::string& screenName) {
  AppsFlyer::SendEvent("navigate", {{"screenName", screenName}});
}

void AppsFlyerAnalyticsModule::TrackEvent(const std::string& category, const std::string& action,
                                          const ValueMapRef& parameters, const ConstValueMapRef&) {
  std::map<std::string, std::string> values;
  if (parameters) {
    // The std::map sorts entries by name, so the caller's insertion order is not kept. A parameter
    // level = 3 goes out as the text "3".
    for (const auto& [name, value] : *parameters) values.emplace(name, PlainText(value));
  }
  AppsFlyer::SendEvent(category + "_" + action, values);
}

Kiln::Task<void> AppsFlyerAnalyticsModule::FillAttribution(float timeout) {
  AppsFlyerAttributionHandler* handler = AttributionHandler();
  if (!handler) throw std::logic_error("the AppsFlyer attribution handler is gone");
  // The handler is used only to start the wait. After resuming, the coroutine works on its own
  // copy of the map, so the handler may be destroyed in the meantime.
  const ValueMap attribution = co_await handler->GetAttribution(timeout);
  Kiln::Log::Info("ATTRIBUTION: " + Value(attribution).dump(-1, ' ', false, Value::error_handler_t::replace));
  ValueMap userProps;
  for (const auto& [from, to] : kAttributionProperties) {
    // Absent entries are skipped rather than sent as null. After a time-out without an answer the
    // map holds only af_status, so that is the single property sent.
    auto entry = attribution.find(from);
    if (entry != attribution.end()) userProps[to] = entry->second;
  }
  Analytics::SetUserPropertiesBulk(userProps);
}

AppsFlyerAttributionHandler* AppsFlyerAnalyticsModule::AttributionHandler() const {
  return _handlerLifetime.expired() ? nullptr : _afAttributionHandler;
}

}  // namespace Corvel::Analytics::AppsFlyerModule
