/*
 * Imitates an attribution SDK on top of one replaceable state object, which holds the call outbox,
 * the device id and the chosen answer. Starting records the call, settles the device id and
 * launches a delayed task that looks up the callback object and hands it success or failure. A
 * generation counter outside the state ties that task to the run that launched it, so a reset
 * during the wait silences the answer.
 */
#include "platform/vendor/apps_flyer/apps_flyer.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>

#include "platform/async/awaitables.h"
#include "platform/json/json_nesting.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"
#include "platform/vendor/apps_flyer/apps_flyer_conversion_data.h"

namespace Kiln::AppsFlyer {
namespace {

struct State {
  Outbox outbox{AppsFlyer::kOutboxFileName};
  std::string deviceId;
  // The id was made in this run: the install's first launch.
  bool firstLaunch = false;
  bool started = false;
  ConversionResult result = ConversionResult::Organic;
};

// Held by pointer so that Reset can swap in a fresh state as a whole; a State reference taken
// before a Reset must not be used after it.
std::unique_ptr<State>& Slot() {
  static std::unique_ptr<State> state = std::make_unique<State>();
  return state;
}

State& GetState() { return *Slot(); }

// A pending answer belongs to the run of the SDK it was started in; Reset starts a new run.
uint64_t& Generation() {
  static uint64_t generation = 0;
  return generation;
}

// Checks characters, not layout: "1700000000000-123" passes, while an empty text or one with a
// letter, a space or a carriage return does not.
bool IsDeviceId(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789-") == std::string::npos;
}

std::string NewDeviceId() {
  std::random_device entropy;
  // Two draws from the entropy source fill the upper and lower half of the 64-bit seed.
  std::mt19937_64 random((static_cast<uint64_t>(entropy()) << 32) ^ entropy());
  std::uniform_int_distribution<int> digit(0, 9);
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::string id = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) + "-";
  for (int i = 0; i < 19; ++i) id += static_cast<char>('0' + digit(random));
  return id;
}

std::string OrganicConversionData(bool firstLaunch) {
  nlohmann::ordered_json data = {
      {"af_status", "Organic"}, {"af_message", "organic install"}, {"is_first_launch", firstLaunch}};
  return data.dump();
}

Task<void> DeliverConversionData(uint64_t generation) {
  co_await DelayMs(AppsFlyer::kConversionDelayMs);
  // Compared before the state is touched: a task started in generation 0 wakes after a Reset to
  // find 1, and ends without answering in the new run.
  if (Generation() != generation) co_return;
  State& state = GetState();
  // The object is looked up after the delay, so it may be created after StartSDK as long as it
  // exists when the answer is due.
  GameObject* object = GameObject::Find(AppsFlyer::kCallbackObjectName);
  IAppsFlyerConversionData* target = object ? object->GetComponent<IAppsFlyerConversionData>() : nullptr;
  if (!target) {
    Log::Warning(std::string("AppsFlyer: no \"") + AppsFlyer::kCallbackObjectName +
                 "\" object to deliver the conversion data to");
    co_return;
  }
  if (state.result == ConversionResult::Failure) {
    target->OnConversionDataFail(AppsFlyer::kFailureMessage);
  } else {
    target->OnConversionDataSuccess(OrganicConversionData(state.firstLaunch));
  }
}

}  // namespace

void AppsFlyer::InitSDK(const std::string& devKey, const std::string& appId) {
  Calls().Record({{"call", "initSDK"}, {"devKey", devKey}, {"appId", appId}});
}

void AppsFlyer::StartSDK() {
  State& state = GetState();
  state.outbox.Record({{"call", "startSDK"}});
  // Repeated starts are still recorded above, but a second answer is never launched in the same
  // run.
  if (state.started) return;
  state.started = true;
  // Called for its side effect: it settles firstLaunch, which the organic answer reports.
  GetAppsFlyerId();
  // Silence is decided here, at the start; the choice of failure is read when the delay ends.
  if (state.result != ConversionResult::Silent) DeliverConversionData(Generation()).Forget();
}

void AppsFlyer::SetCustomerUserId(const std::string& userId) {
  Calls().Record({{"call", "setCustomerUserId"}, {"userId", userId}});
}

void AppsFlyer::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues) {
  Calls().Record({{"call", "sendEvent"}, {"eventName", eventName}, {"eventValues", eventValues}});
}

std::string AppsFlyer::GetAppsFlyerId() {
  State& state = GetState();
  if (!state.deviceId.empty()) return state.deviceId;
  const std::filesystem::path file = Engine::Current().Options().dataDir / kDeviceIdFileName;
  std::string kept;
  // A missing file leaves the text empty, which leads to a new id without the warning given for
  // unusable content.
  if (std::ifstream in{file}; in) std::getline(in, kept);
  if (IsDeviceId(kept)) {
    state.deviceId = kept;
    return state.deviceId;
  }
  if (!kept.empty()) Log::Warning("AppsFlyer device id file \"" + file.string() + "\" is unreadable; a new id is made");
  state.deviceId = NewDeviceId();
  state.firstLaunch = true;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << state.deviceId << '\n';
  // Flushing brings write errors to light while they can still be reported; a failed open shows
  // here too. The id stays in the state either way.
  if (!out.flush()) {
    Log::Warning("AppsFlyer device id cannot be kept in \"" + file.string() + "\"; it lasts for this run");
  }
  return state.deviceId;
}

nlohmann::ordered_json::object_t AppsFlyer::CallbackStringToDictionary(const std::string& text) {
  nlohmann::ordered_json parsed;
  try {
    parsed = ParseNestingBounded<nlohmann::ordered_json>(text);
  } catch (const nlohmann::ordered_json::exception&) {
    // Not an object, as below.
  } catch (const JsonNestingError& error) {
    throw std::invalid_argument(std::string("conversion data holds ") + error.what());
  }
  if (!parsed.is_object()) throw std::invalid_argument("conversion data is not a JSON object: " + text);
  // Moves the members out of the local value instead of copying them.
  return std::move(parsed.get_ref<nlohmann::ordered_json::object_t&>());
}

void AppsFlyer::SetConversionResult(ConversionResult result) { GetState().result = result; }

ConversionResult AppsFlyer::GetConversionResult() { return GetState().result; }

const char* AppsFlyer::ConversionResultName(ConversionResult result) {
  switch (result) {
    case ConversionResult::Organic: return "organic";
    case ConversionResult::Failure: return "failure";
    case ConversionResult::Silent: return "silent";
  }
  return "organic";
}

ConversionResult AppsFlyer::ParseConversionResult(const std::string& name) {
  // Matching against ConversionResultName keeps both directions in step; the comparison is exact,
  // so "Organic" is refused. A new enumerator must be added to this list as well.
  for (ConversionResult result : {ConversionResult::Organic, ConversionResult::Failure, ConversionResult::Silent}) {
    if (name == ConversionResultName(result)) return result;
  }
  throw std::invalid_argument("expects organic, failure or silent, got \"" + name + "\"");
}

Outbox& AppsFlyer::Calls() { return GetState().outbox; }

void AppsFlyer::Reset() {
  GetState().outbox.Flush();
  Slot() = std::make_unique<State>();
  // Without this step a task still waiting from the old run would pass its check and answer from
  // the new state.
  ++Generation();
}

}  // namespace Kiln::AppsFlyer
