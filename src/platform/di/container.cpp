/*
 * Creates and keeps bound objects, runs their hooks and releases them. The order of _bindings
 * drives creation, initialization and ticking, and its reverse drives disposal, while _contracts
 * leads from a type and id to a binding. A lookup goes through Produce to Instance, whose create
 * function may call back into the container for dependencies.
 */
#include "platform/di/container.h"

#include "platform/core/log.h"

namespace Kiln {

Container::Container(Container* parent) : _parent(parent) {}

Container::~Container() {
  // Late-dispose hooks run while every kept object is still held; releasing starts only
  // afterwards.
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
  // Checked before `create`, so a ready-made instance works even for a type that has no way to be
  // created.
  if (binding.instance) return binding.instance;
  if (!binding.create) throw ResolveError("no way to create " + binding.concreteName);
  // If A needs B and B needs A, the second request for A arrives while its flag is still set and
  // throws here instead of recursing without end.
  if (binding.creating) throw ResolveError("circular dependency while creating " + binding.concreteName);
  binding.creating = true;
  std::shared_ptr<void> made;
  try {
    made = binding.create(*this);
  } catch (...) {
    // Cleared on failure too, or a later attempt would be reported as a circular dependency.
    binding.creating = false;
    throw;
  }
  binding.creating = false;
  // A transient object is not kept, so HooksOf never finds hooks for it.
  if (binding.single) binding.instance = made;
  return made;
}

const DiDetail::Hooks& Container::HooksOf(DiDetail::Binding& binding) {
  // Without an instance nothing is marked as found, so a later call looks again once the object
  // exists.
  if (binding.hooksFound || !binding.instance) return binding.hooks;
  binding.hooksFound = true;
  binding.hooks = binding.hooksOf(binding.instance.get());
  // An object handed out by several bindings has its hooks run by the first one.
  auto same = [](const DiDetail::Hooks& a, const DiDetail::Hooks& b) {
    return (a.initializable && a.initializable == b.initializable) || (a.tickable && a.tickable == b.tickable) ||
           (a.lateDisposable && a.lateDisposable == b.lateDisposable);
  };
  for (auto& other : _bindings) {
    // Only earlier bindings are compared, so the recursive calls always move towards the front and
    // end.
    if (other.get() == &binding) break;
    if (same(binding.hooks, HooksOf(*other))) {
      binding.hooks = {};
      break;
    }
  }
  return binding.hooks;
}

std::shared_ptr<void> Container::Produce(const DiDetail::Contract& contract) {
  // The stored pointer is untyped and refers to the concrete object; the upcast adjusts it, since
  // a base may lie at another address.
  return contract.upcast(Instance(*contract.binding));
}

void Container::ResolveEager() {
  // Indexed, with the size read anew each time, because creating an object may add bindings. The
  // reference stays valid when the vector grows, as each binding has its own allocation.
  for (size_t i = 0; i < _bindings.size(); ++i) {
    auto& binding = *_bindings[i];
    if (binding.single && (binding.eager || (binding.typeHasHooks && _runsHooks))) Instance(binding);
  }
}

void Container::Initialize() {
  if (!_runsHooks) return;
  for (size_t i = 0; i < _bindings.size(); ++i) {
    auto& binding = *_bindings[i];
    IInitializable* hook = HooksOf(binding).initializable;
    if (!hook || binding.initialized) continue;
    // Marked before the call, so a hook that throws is not run again; its exception leaves this
    // function.
    binding.initialized = true;
    hook->Initialize();
  }
}

void Container::Tick() {
  if (!_runsHooks) return;
  for (size_t i = 0; i < _bindings.size(); ++i) {
    if (ITickable* hook = HooksOf(*_bindings[i]).tickable) Log::Guard([hook] { hook->Tick(); });
  }
}

void Container::Dispose() {
  if (_disposed) return;
  // Set before the hooks run, so a hook that calls Dispose again returns at once.
  _disposed = true;
  if (!_runsHooks) return;
  for (size_t i = _bindings.size(); i-- > 0;) {
    if (ILateDisposable* hook = HooksOf(*_bindings[i]).lateDisposable) Log::Guard([hook] { hook->LateDispose(); });
  }
}

}  // namespace Kiln
