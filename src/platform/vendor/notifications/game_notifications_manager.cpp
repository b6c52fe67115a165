/*
 * Keeps a list of scheduled notifications in memory and mirrors it to a file of JSON lines.
 * Initialize sets the channels and the path, then loads the list; scheduling, cancelling and
 * falling due change the list and then rewrite the whole file. Update compares delivery times with
 * the replaceable clock and logs what is due.
 */
#include "platform/vendor/notifications/game_notifications_manager.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace Kiln::Notifications {
namespace {

using Json = nlohmann::ordered_json;

int64_t ToMilliseconds(std::chrono::system_clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// "2026-12-24T08:00:00Z": the delivery time as a person reads it (UTC).
std::string IsoTime(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  // The text takes 20 characters and a terminator, which fits.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The time is written twice: the ISO text has whole seconds and is for reading, while FromJson
// restores the time from the milliseconds. Editing the ISO text alone changes nothing.
Json ToJson(const GameNotification& n) {
  return Json{{"channel", n.channel},         {"title", n.title},
              {"text", n.text},               {"deliveryTime", IsoTime(n.deliveryTime)},
              {"deliveryTimeMs", ToMilliseconds(n.deliveryTime)}, {"smallIcon", n.smallIcon},
              {"largeIcon", n.largeIcon}};
}

// A missing member or one of the wrong type throws, which Load treats as an unreadable file.
GameNotification FromJson(const Json& line) {
  GameNotification n;
  n.channel = line.at("channel").get<std::string>();
  n.title = line.at("title").get<std::string>();
  n.text = line.at("text").get<std::string>();
  n.deliveryTime = std::chrono::system_clock::time_point(std::chrono::milliseconds(line.at("deliveryTimeMs").get<int64_t>()));
  n.smallIcon = line.at("smallIcon").get<std::string>();
  n.largeIcon = line.at("largeIcon").get<std::string>();
  return n;
}

}  // namespace

void GameNotificationsManager::Initialize(std::vector<GameNotificationChannel> channels) {
  // Refused before any member changes; CreateNotification relies on a first channel being there.
  if (channels.empty()) throw std::invalid_argument("notifications need at least one channel");
  _channels = std::move(channels);
  _file = Engine::Current().Options().dataDir / kFileName;
  _initialized = true;
  Load();
}

void GameNotificationsManager::RequireInitialized(const char* operation) const {
  if (!_initialized) throw std::logic_error(std::string("notifications: ") + operation + " before Initialize");
}

void GameNotificationsManager::CancelAllNotifications() {
  RequireInitialized("CancelAllNotifications");
  _scheduled.clear();
  Save();
}

GameNotification GameNotificationsManager::CreateNotification() const {
  RequireInitialized("CreateNotification");
  GameNotification notification;
  // The delivery time is left at the clock's epoch, so a notification scheduled without setting it
  // is due at the next Update.
  notification.channel = _channels.front().id;
  return notification;
}

void GameNotificationsManager::ScheduleNotification(const GameNotification& notification) {
  RequireInitialized("ScheduleNotification");
  const bool known = std::any_of(_channels.begin(), _channels.end(),
                                 [&](const GameNotificationChannel& c) { return c.id == notification.channel; });
  if (!known) throw std::invalid_argument("notifications: channel \"" + notification.channel + "\" is not registered");
  // Nothing is compared with the list, so scheduling the same notification twice keeps two
  // entries.
  _scheduled.push_back(notification);
  Save();
}

void GameNotificationsManager::Update() {
  // Unlike the other operations this returns quietly before Initialize.
  if (!_initialized || _scheduled.empty()) return;
  const auto now = _clock();
  // Moves future entries to the front and due ones to the back, both in their old order. With now
  // at 100, times 50, 200, 100, 300 become 200, 300 and then 50, 100: a time equal to now is due.
  auto due = std::stable_partition(_scheduled.begin(), _scheduled.end(),
                                   [&](const GameNotification& n) { return n.deliveryTime > now; });
  // Spares the file a rewrite on updates where nothing falls due.
  if (due == _scheduled.end()) return;
  for (auto it = due; it != _scheduled.end(); ++it) {
    Log::Info("Notification due: \"" + it->title + "\": " + it->text + " (channel " + it->channel + ")");
  }
  _scheduled.erase(due, _scheduled.end());
  Save();
}

void GameNotificationsManager::Load() {
  _scheduled.clear();
  std::ifstream in(_file);
  if (!in) return;
  // Collected apart from the schedule, so a bad third line does not leave the first two scheduled.
  std::vector<GameNotification> read;
  std::string text;
  int lineNumber = 0;
  try {
    while (std::getline(in, text)) {
      ++lineNumber;
      if (text.empty()) continue;
      read.push_back(FromJson(Json::parse(text)));
    }
  } catch (const std::exception& e) {
    // Closed before the rename, which some systems refuse for an open file.
    in.close();
    // Keep what cannot be read for a person to look at, and start again.
    const std::filesystem::path backup = _file.string() + ".unreadable";
    std::error_code ignored;
    std::filesystem::rename(_file, backup, ignored);
    Log::Warning("Notification file " + _file.string() + " is unreadable at line " + std::to_string(lineNumber) + " (" +
                 e.what() + "); kept as " + backup.string() + ", starting with no scheduled notifications");
    return;
  }
  _scheduled = std::move(read);
}

// Writes a temporary file and renames it over the real one, so a write error noticed here leaves
// the previous file in place.
void GameNotificationsManager::Save() const {
  const std::filesystem::path temporary = _file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const GameNotification& n : _scheduled) out << ToJson(n).dump() << '\n';
    if (!out) {
      Log::Warning("Notification file " + temporary.string() + " cannot be written");
      return;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, _file, error);
  if (error) Log::Warning("Notification file " + _file.string() + " cannot be written: " + error.message());
}

}  // namespace Kiln::Notifications
