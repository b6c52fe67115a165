#include "sdk/siphon/stored_queue.h"

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/json/json_nesting.h"

namespace KestrelSdk::Siphon {
namespace {

using Core::Utils::CompactText;
using Core::Utils::Json;

std::string Quoted(const std::string& text) { return CompactText(Json(text)); }

void AppendRecord(std::string& out, const EventData& event) {
  out += "{\"Name\":";
  out += Quoted(event.Name);
  out += ",\"Params\":";
  out += CompactText(event.Params);
  out += ",\"Timestamp\":";
  out += std::to_string(event.Timestamp);
  out += '}';
}

void AppendRecord(std::string& out, const UserPropData& prop) {
  out += "{\"Name\":";
  out += Quoted(prop.Name);
  out += ",\"Value\":";
  out += CompactText(prop.Value);
  out += '}';
}

template <class Record>
std::string Write(const QueueMap<Record>& queue) {
  std::string out = "{";
  for (const auto& [key, record] : queue) {
    if (out.size() > 1) out += ',';
    out += Quoted(key);
    out += ':';
    AppendRecord(out, record);
  }
  out += '}';
  return out;
}

std::optional<EventData> ToEvent(Json& value) {
  if (!value.is_object()) return std::nullopt;
  auto name = value.find("Name");
  auto params = value.find("Params");
  auto timestamp = value.find("Timestamp");
  if (name == value.end() || !name->is_string()) return std::nullopt;
  if (timestamp == value.end() || !timestamp->is_number_integer()) return std::nullopt;
  if (params != value.end() && !params->is_object() && !params->is_null()) return std::nullopt;
  EventData event;
  event.Name = std::move(name->get_ref<std::string&>());
  if (params != value.end()) event.Params = std::move(*params);
  event.Timestamp = timestamp->get<int64_t>();
  return event;
}

std::optional<UserPropData> ToUserProp(Json& value) {
  if (!value.is_object()) return std::nullopt;
  auto name = value.find("Name");
  auto propValue = value.find("Value");
  if (name == value.end() || !name->is_string() || propValue == value.end()) return std::nullopt;
  return UserPropData{std::move(name->get_ref<std::string&>()), std::move(*propValue)};
}

template <class Record>
StoredQueue<Record> Read(const std::string& text, std::optional<Record> (*toRecord)(Json&)) {
  StoredQueue<Record> result;
  if (text.empty()) return result;
  // The members are taken out one by one as they are parsed, so a long queue is read in linear
  // time and a text that breaks off still gives the members before the break.
  bool isObject = false;
  std::string key;
  size_t unreadable = 0;
  size_t tooDeep = 0;
  size_t repeated = 0;
  // How often each key was met. The writer never repeats a key; one that is repeated gets a new
  // key made from the key and that count, which stays short however often the key repeats.
  std::unordered_map<std::string, size_t> met;
  // Whether the record being read holds a value nested too deep; that value is skipped unread.
  bool recordTooDeep = false;
  auto take = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if (Kiln::NestsTooDeep(depth, event)) {
      recordTooDeep = true;
      return false;
    }
    if (depth == 0 && event == Json::parse_event_t::object_start) isObject = true;
    if (depth != 1 || !isObject) return true;
    if (event == Json::parse_event_t::key) {
      key = parsed.get<std::string>();
      return true;
    }
    if (event == Json::parse_event_t::value || event == Json::parse_event_t::object_end ||
        event == Json::parse_event_t::array_end) {
      if (recordTooDeep) {
        ++tooDeep;
        recordTooDeep = false;
      } else if (std::optional<Record> record = toRecord(parsed)) {
        size_t& times = met[key];
        std::string unique = times == 0 ? key : key + "/" + std::to_string(times);
        if (times++ > 0) ++repeated;
        result.records.Insert(FreeKey(result.records, std::move(unique)), std::move(*record));
      } else {
        ++unreadable;
      }
      return false;
    }
    return true;
  };
  try {
    // What is left is the emptied top-level value.
    static_cast<void>(Json::parse(text, take));
  } catch (const Json::exception& error) {
    result.problem = std::string("not valid JSON (") + error.what() + ")";
  }
  if (result.problem.empty() && !isObject) result.problem = "not a JSON object";
  auto addProblem = [&](size_t count, const std::string& what) {
    if (count == 0) return;
    if (!result.problem.empty()) result.problem += "; ";
    result.problem += std::to_string(count) + " record(s) " + what;
  };
  addProblem(unreadable, "of the wrong shape");
  addProblem(tooDeep, std::string("with ") + Kiln::JsonNestingError().what());
  addProblem(repeated, "under a key met before, kept under new keys");
  return result;
}

}  // namespace

std::string WriteStoredQueue(const QueueMap<EventData>& queue) { return Write(queue); }
std::string WriteStoredQueue(const QueueMap<UserPropData>& queue) { return Write(queue); }

StoredQueue<EventData> ReadStoredEvents(const std::string& text) { return Read(text, &ToEvent); }
StoredQueue<UserPropData> ReadStoredUserProps(const std::string& text) { return Read(text, &ToUserProp); }

}  // namespace KestrelSdk::Siphon
