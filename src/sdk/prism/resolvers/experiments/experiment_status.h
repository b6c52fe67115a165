#pragma once

#include <cstdint>

namespace KestrelSdk::Prism {
class DocumentElement;
}

namespace KestrelSdk::Prism::Resolvers::Experiments {

// running admits new users; collecting only keeps those assigned; skipped overrides nothing.
enum class ExperimentStatus : int32_t { running = 0, collecting = 1, skipped = 2 };

// The status named by a text ("running", "collecting", "skipped", case-sensitive) or given by
// the decimal form of its number; any other text is an error.
ExperimentStatus ReadExperimentStatus(const DocumentElement& data);

}  // namespace KestrelSdk::Prism::Resolvers::Experiments
