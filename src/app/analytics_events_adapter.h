/*
 * Lets advertising code report events through its own narrow interface, while the analytics
 * service receives them.
 */
#pragma once

#include <memory>
#include <string>

#include "services/ads/analytics_events_interface.h"
#include "services/analytics/analytics_service_interface.h"

namespace App {

// Advertising's events, handed to the analytics service without parameters or options.
class AnalyticsEventsAdapter final : public Services::Ads::IAnalyticsEvents {
 public:
  // The service must not be null, since TrackEvent uses it without a check. Shared ownership keeps
  // it alive as long as the adapter.
  explicit AnalyticsEventsAdapter(std::shared_ptr<Services::Analytics::IAnalyticsService> analytics)
      : _analytics(std::move(analytics)) {}
  void TrackEvent(const std::string& category, const std::string& action) override {
    _analytics->TrackEvent(category, action, nullptr, nullptr);
  }

 private:
  std::shared_ptr<Services::Analytics::IAnalyticsService> _analytics;
};

}  // namespace App
