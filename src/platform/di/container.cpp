#include "platform/di/container.h"

namespace Kiln {

Container::Container(Container* parent) : _parent(parent) {}

Container::~Container() {
  Dispose();
  // Release in reverse binding order: later objects may hold earlier ones.
  while (!_bindings.empty()) {
    _bindings.back()->instance.reset();
    _bindings.back()->subContainer.reset();
    _bindings.pop_back();
  }
}

DiDetail::Binding& Container::AddBinding() {
  _bindings.push_back(std::make_unique<DiDetail::Binding>());
  return *_bindings.back();
}

void Container::AddContract(DiDetail::Key key, DiDetail::Contract contract) {
  if (_contracts.count(key)) {
    throw ResolveError("duplicate binding for " + TypeName(key.type) +
                       (key.id.empty() ? "" : " with id \"" + key.id + "\""));
  }
  _contracts.emplace(std::move(key), std::move(contract));
}

std::shared_ptr<void> Container::Instance(DiDetail::Binding& binding) {
  if (binding.instance) return binding.instance;
  if (!binding.create) throw ResolveError("no way to create " + binding.concreteName);
  if (binding.creating) throw ResolveError("circular dependency while creating " + binding.concreteName);
  binding.creating = true;
  std::shared_ptr<void> made;
  try {
    made = binding.create(*this);
  } catch (...) {
    binding.creating = false;
    throw;
  }
  binding.creating = false;
  if (binding.single) binding.instance = made;
  return made;
}

std::shared_ptr<void> Container::Produce(const DiDetail::Contract& contract) {
  return contract.upcast(Instance(*contract.binding));
}

void Container::ResolveEager() {
  for (size_t i = 0; i < _bindings.size(); ++i) {
    auto& binding = *_bindings[i];
    bool hooked = binding.asInitializable || binding.asTickable || binding.asLateDisposable;
    if (binding.single && (binding.eager || (hooked && _runsHooks))) Instance(binding);
  }
}

void Container::Initialize() {
  if (!_runsHooks) return;
  for (size_t i = 0; i < _bindings.size(); ++i) {
    auto& binding = *_bindings[i];
    if (!binding.asInitializable || binding.initialized || !binding.instance) continue;
    binding.initialized = true;
    binding.asInitializable(binding.instance.get())->Initialize();
  }
}

void Container::Tick() {
  if (!_runsHooks) return;
  for (size_t i = 0; i < _bindings.size(); ++i) {
    auto& binding = *_bindings[i];
    if (binding.asTickable && binding.instance) binding.asTickable(binding.instance.get())->Tick();
  }
}

void Container::Dispose() {
  if (_disposed) return;
  _disposed = true;
  if (!_runsHooks) return;
  for (size_t i = 0; i < _bindings.size(); ++i) {
    auto& binding = *_bindings[i];
    if (binding.asLateDisposable && binding.instance) {
      binding.asLateDisposable(binding.instance.get())->LateDispose();
    }
  }
}

}  // namespace Kiln
