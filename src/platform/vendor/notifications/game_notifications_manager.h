#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/scene/component.h"
#include "platform/vendor/notifications/game_notification.h"

namespace Kiln::Notifications {

// Stand-in for the mobile notification manager. A desktop has no notification shade, so the
// scheduled notifications are kept, one JSON object a line (channel, title, text, delivery
// time), in "notifications.jsonl" of the data folder, where a person can read them; one that
// falls due while the game runs is written to the log ("[info] Notification due: ...") and
// leaves the file, as a shown notification leaves the device's schedule.
class GameNotificationsManager : public ComponentOf<GameNotificationsManager> {
 public:
  static constexpr const char* kFileName = "notifications.jsonl";
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // Registers the channels and reads what an earlier run scheduled. Must come first.
  // An unreadable file is kept under "notifications.jsonl.unreadable" and a fresh one started.
  void Initialize(std::vector<GameNotificationChannel> channels);
  void CancelAllNotifications();
  // A new notification on the first channel, not yet scheduled.
  GameNotification CreateNotification() const;
  // Throws std::invalid_argument for a channel that was not registered.
  void ScheduleNotification(const GameNotification& notification);

  const std::vector<GameNotificationChannel>& Channels() const { return _channels; }
  const std::vector<GameNotification>& Scheduled() const { return _scheduled; }
  std::filesystem::path File() const { return _file; }
  // The wall clock the delivery times are compared with (tests set their own).
  void SetClock(Clock clock) { _clock = std::move(clock); }

  void Update() override;

 private:
  void RequireInitialized(const char* operation) const;
  void Load();
  void Save() const;

  std::vector<GameNotificationChannel> _channels;
  std::vector<GameNotification> _scheduled;
  std::filesystem::path _file;
  bool _initialized = false;
  Clock _clock = [] { return std::chrono::system_clock::now(); };
};

}  // namespace Kiln::Notifications
