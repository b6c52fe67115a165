#include "sdk/prism/prism.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/async/awaitables.h"
#include "platform/core/log.h"
#include "sdk/core/kestrel.h"
#include "sdk/core/utils/token_url.h"
#include "sdk/prism/conditions/kestrel_condition_context.h"
#include "sdk/prism/document_resolution.h"
#include "sdk/prism/prism_api.h"
#include "sdk/prism/prism_storage.h"

namespace KestrelSdk::Prism {
namespace {

using Core::Kestrel;
using Utils::FetchTime;
using Utils::PrismStorage;

// The service of this run; absent until Initialize went through. A task holds the service it
// started with, so a Shutdown while it is in flight cannot pull it away.
std::shared_ptr<PrismApi>& Api() {
  static std::shared_ptr<PrismApi> api;
  return api;
}

std::shared_ptr<PrismApi> RequireApi(const char* operation) {
  if (!Api()) {
    throw std::logic_error(std::string("Prism::") + operation + " called without a successful Prism::Initialize");
  }
  return Api();
}

// Reports of new assignments still waiting for their answer and the saves that follow it.
int& ReportsInFlight() {
  static int reports = 0;
  return reports;
}

class ReportInFlight {
 public:
  ReportInFlight() { ++ReportsInFlight(); }
  ReportInFlight(const ReportInFlight&) = delete;
  ReportInFlight& operator=(const ReportInFlight&) = delete;
  ~ReportInFlight() { --ReportsInFlight(); }
};

FetchTime Now() { return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now()); }

// Whether more than `cacheDuration` whole seconds have passed since `fetchTime`. A fetch time in
// the future (the clock was set back) counts as fresh.
bool IsStale(FetchTime fetchTime, FetchTime now, int cacheDuration) {
  int64_t elapsedMs = 0;
  if (__builtin_sub_overflow(now.time_since_epoch().count(), fetchTime.time_since_epoch().count(), &elapsedMs)) {
    return true;  // only a fetch time far before the epoch is that far away
  }
  return elapsedMs / 1000 > cacheDuration;
}

}  // namespace

void Prism::Initialize() {
  Api().reset();
  if (!Kestrel::IsInitialized()) {
    Kiln::Log::Error("Prism require KestrelSdk initialization");
    return;
  }
  const Core::KestrelEnvironment& environment = Kestrel::Environment();
  if (!Core::Utils::CheckTokenUrl("prismBaseUrl", environment.settings.prismBaseUrl)) return;
  PrismStorage::Initialize();
  Api() = std::make_shared<PrismApi>(*environment.http, environment.settings.prismBaseUrl, Kestrel::Token(),
                                     environment.settings.requestTimeoutMs);
}

bool Prism::IsInitialized() { return Api() != nullptr; }

Kiln::Task<Json> Prism::FetchConfig(int cacheDuration) {
  const std::shared_ptr<PrismApi> api = RequireApi("FetchConfig");
  if (!IsStale(PrismStorage::GetFetchTime(), Now(), cacheDuration)) co_return PrismStorage::GetFetchCache();
  try {
    Json document = co_await api->FetchConfig();
    PrismStorage::SaveFetchCache(document);
    PrismStorage::SaveFetchTime(Now());
    co_return std::move(document);
  } catch (...) {
    Kiln::Log::Error(Kiln::Log::Describe(std::current_exception()));
  }
  co_return PrismStorage::GetFetchCache();
}

Kiln::Task<PrismConfig> Prism::Activate() {
  RequireApi("Activate");
  co_return co_await Activate(PrismStorage::GetFetchCache());
}

Kiln::Task<PrismConfig> Prism::Activate(Json document) {
  const std::shared_ptr<PrismApi> api = RequireApi("Activate");
  DocumentResolution resolution =
      ResolveDocument(document, Conditions::KestrelConditionContext(), PrismStorage::Experiments());
  if (!resolution.selected.empty()) {
    const ReportInFlight inFlight;
    try {
      co_await api->PushSelectedVariants(resolution.selected);
      for (const auto& assignment : resolution.selected) {
        PrismStorage::SaveVariant(assignment.experimentId, assignment.variantId);
      }
    } catch (...) {
      Kiln::Log::Error(Kiln::Log::Describe(std::current_exception()));
    }
  }
  co_return PrismConfig(std::move(resolution.parameters));
}

Kiln::Task<void> Prism::Drain() {
  co_await Kiln::WaitUntil([] { return ReportsInFlight() == 0; });
  PrismStorage::FlushPending();
}

void Prism::Shutdown() {
  Api().reset();
  PrismStorage::Shutdown();
}

}  // namespace KestrelSdk::Prism
