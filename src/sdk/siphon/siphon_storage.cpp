#include "sdk/siphon/siphon_storage.h"

#include <chrono>
#include <memory>
#include <stdexcept>

#include "platform/core/log.h"
#include "sdk/core/utils/debounce_dispatcher.h"
#include "sdk/core/utils/storage.h"
#include "sdk/siphon/stored_queue.h"

namespace KestrelSdk::Siphon {
namespace {

using Core::Utils::DebouncedAction;
using Core::Utils::DebounceDispatcher;
using Core::Utils::Storage;

// One queue with its debounced write. The write is one shared action; a write finding the queue
// unchanged since the last one is skipped, so a burst of changes costs one serialisation.
template <class Record>
struct Queue {
  explicit Queue(const char* key)
      : storageKey(key), dispatcher(SiphonStorage::kDebounceMs), write(std::make_shared<DebouncedAction>([this] {
          if (!dirty) return;
          Storage::SetString(storageKey, WriteStoredQueue(records));
          dirty = false;
        })) {}

  void Changed() {
    dirty = true;
    dispatcher.Dispatch(write);
  }

  // Stores the record under `key`, or "0" + key, repeatedly, until free. Within a burst in one
  // millisecond every key up to the last one given is taken (nothing was removed since), so the
  // search goes on from there instead of walking the whole chain of zeros again.
  void Insert(std::string key, Record record) {
    if (key == lastBase) {
      key = "0" + lastKey;
    } else {
      lastBase = key;
    }
    lastKey = FreeKey(records, std::move(key));
    records.Insert(lastKey, std::move(record));
  }
  void Remove(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) records.Remove(key);
    lastBase.clear();
  }
  void Replace(QueueMap<Record> loaded) {
    records = std::move(loaded);
    lastBase.clear();
  }

  const char* storageKey;
  QueueMap<Record> records;
  // The key last asked for and the key it was given.
  std::string lastBase;
  std::string lastKey;
  bool dirty = false;
  DebounceDispatcher dispatcher;
  std::shared_ptr<const DebouncedAction> write;
};

struct StorageState {
  bool initialized = false;
  Queue<EventData> events{SiphonStorage::kEventsKey};
  Queue<UserPropData> userProps{SiphonStorage::kUserPropsKey};
};

StorageState& State() {
  static StorageState state;
  return state;
}

void RequireInitialized() {
  if (!State().initialized) throw std::logic_error("SiphonStorage used before Initialize");
}

template <class Record>
void Load(Queue<Record>& queue, StoredQueue<Record> (*read)(const std::string&)) {
  const std::string text = Storage::GetString(queue.storageKey);
  StoredQueue<Record> stored = read(text);
  queue.Replace(std::move(stored.records));
  queue.dirty = false;
  if (stored.problem.empty()) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::string backupKey = std::string(queue.storageKey) + "/UNREADABLE/" +
                                std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  Storage::SetString(backupKey, text);
  Storage::SetString(queue.storageKey, WriteStoredQueue(queue.records));
  Kiln::Log::Error("Stored queue \"" + Storage::PreferenceKey(queue.storageKey) + "\" is damaged: " + stored.problem + "; " +
                   std::to_string(queue.records.Size()) + " record(s) kept, the stored text is saved under \"" +
                   Storage::PreferenceKey(backupKey) + "\"");
}

template <class Record>
void Remove(Queue<Record>& queue, const std::vector<std::string>& keys) {
  RequireInitialized();
  queue.Remove(keys);
  queue.Changed();
}

}  // namespace

void SiphonStorage::Initialize() {
  StorageState& state = State();
  Load(state.events, &ReadStoredEvents);
  Load(state.userProps, &ReadStoredUserProps);
  state.initialized = true;
}

const QueueMap<EventData>& SiphonStorage::Events() { return State().events.records; }

const QueueMap<UserPropData>& SiphonStorage::UserProps() { return State().userProps.records; }

void SiphonStorage::PushEvent(std::string key, EventData event) {
  RequireInitialized();
  auto& queue = State().events;
  queue.Insert(std::move(key), std::move(event));
  SaveEvents();
}

void SiphonStorage::PushUserProp(std::string key, UserPropData prop) {
  RequireInitialized();
  auto& queue = State().userProps;
  queue.Insert(std::move(key), std::move(prop));
  SaveUserProps();
}

void SiphonStorage::RemoveEvents(const std::vector<std::string>& keys) { Remove(State().events, keys); }

void SiphonStorage::RemoveUserProps(const std::vector<std::string>& keys) { Remove(State().userProps, keys); }

void SiphonStorage::SaveEvents() { State().events.Changed(); }

void SiphonStorage::SaveUserProps() { State().userProps.Changed(); }

void SiphonStorage::FlushPending() {
  State().events.dispatcher.FlushPending();
  State().userProps.dispatcher.FlushPending();
}

void SiphonStorage::Shutdown() {
  FlushPending();
  StorageState& state = State();
  state.initialized = false;
  state.events.Replace({});
  state.userProps.Replace({});
}

}  // namespace KestrelSdk::Siphon
