// Feeds arbitrary bytes to the Siphon collector's stored queues: the text is stored under
// "SIPHON/ED" and "SIPHON/UP" and the queues are loaded from the preference store as at a
// start. What is kept must be written back in a form that reads again whole and unchanged, and
// turn into the bodies of the collector's posts. Every crash, hang or escaping error is a finding.
#include <cstdlib>

#include "fuzz_support.h"
#include "sdk/core/utils/storage.h"
#include "sdk/siphon/siphon_api.h"
#include "sdk/siphon/siphon_storage.h"
#include "sdk/siphon/stored_queue.h"

namespace {

using KestrelSdk::Core::Utils::CompactText;
using KestrelSdk::Core::Utils::Storage;
using namespace KestrelSdk::Siphon;

// What a queue is written as must read again to the same text, with nothing found wrong.
template <class Record>
void CheckRewrite(const QueueMap<Record>& queue, StoredQueue<Record> (*read)(const std::string&)) {
  const std::string written = WriteStoredQueue(queue);
  const StoredQueue<Record> again = read(written);
  if (!again.problem.empty() || again.records.Size() != queue.Size() || WriteStoredQueue(again.records) != written) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = FuzzSupport::Text(data, size);
  Storage::SetPreferenceStore(&FuzzSupport::FreshPreferences());
  Storage::SetString(SiphonStorage::kEventsKey, text);
  Storage::SetString(SiphonStorage::kUserPropsKey, text);
  SiphonStorage::Initialize();

  CheckRewrite(SiphonStorage::Events(), &ReadStoredEvents);
  CheckRewrite(SiphonStorage::UserProps(), &ReadStoredUserProps);
  (void)CompactText(SiphonApi::EventsBody(SiphonStorage::Events().Records()));
  (void)CompactText(SiphonApi::UserPropsBody(SiphonStorage::UserProps().Records()));

  SiphonStorage::Shutdown();
  Storage::SetPreferenceStore(nullptr);
  return 0;
}
