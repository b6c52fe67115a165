#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace Kiln::Notifications {

// The channel list's values of the notification system.
enum class NotificationStyle : int { None = 0, NoSound = 2, Default = 3, Popup = 4 };
enum class PrivacyMode : int { Secret = -1, Private = 0, Public = 1 };

// A category of notifications the player can configure on the device.
struct GameNotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  bool showsBadge = true;
  bool showLights = false;
  bool vibrates = true;
  bool highPriority = false;
  NotificationStyle style = NotificationStyle::Default;
  PrivacyMode privacy = PrivacyMode::Public;
  std::vector<int> vibrationPattern;
};

// One local notification: what it says and when the device shows it.
struct GameNotification {
  std::string channel;
  std::string title;
  std::string text;
  std::chrono::system_clock::time_point deliveryTime;
  std::string smallIcon;
  std::string largeIcon;
};

}  // namespace Kiln::Notifications
