#pragma once

#include "platform/async/task.h"
#include "sdk/prism/prism_config.h"
#include "sdk/prism/prism_json.h"

namespace KestrelSdk::Prism {

// The remote-configuration and experiments client: fetches the configuration document from the
// Prism service at most once per cache duration, keeps it on the device, and activates it into
// a PrismConfig for this user, reporting new experiment assignments. One per process; all state
// is static.
class Prism {
 public:
  // Needs the SDK core initialised ("Prism require KestrelSdk initialization" otherwise) and a
  // service address (setting "prismBaseUrl") that may carry the token; a refused address is
  // logged once. Either way Prism then stays uninitialised. Loads the Prism storage.
  static void Initialize();
  // Whether the last Initialize went through.
  static bool IsInitialized();

  // The document: the cached one when the last successful fetch is at most `cacheDuration`
  // seconds old (or stamped in the future), else a fresh one, which is cached with the time of
  // its arrival. A failed fetch is logged as an error and answered with the cache. Fails with
  // "Config cache is empty" when there is nothing to answer, and without a successful Initialize.
  static Kiln::Task<Json> FetchConfig(int cacheDuration);
  // Resolves the cached document for this user. Assignments made now are reported and, once the
  // service accepted them, saved; a failed report is logged and saves nothing. Fails when there
  // is no cache, the document breaks the model's rules (PrismDocumentError naming the member),
  // or without a successful Initialize.
  static Kiln::Task<PrismConfig> Activate();
  // The same for `document`, the one FetchConfig has just answered (what the cache holds), so
  // that it is not read from the cache again.
  static Kiln::Task<PrismConfig> Activate(Json document);

  // For the quit: completes once every report in flight has had its answer and the assignments
  // it got accepted are written.
  static Kiln::Task<void> Drain();

  // Ends this run: waiting saves are written, the storage and the service are forgotten (a task
  // still in flight finishes on them). Initialize may then run again (a new engine).
  static void Shutdown();
};

}  // namespace KestrelSdk::Prism
