#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/di/lifecycle_hooks.h"
#include "platform/di/type_name.h"

namespace Kiln {

class ResolveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Container;

namespace DiDetail {

struct Key {
  std::type_index type;
  std::string id;
  bool operator==(const Key&) const = default;
};
struct KeyHash {
  size_t operator()(const Key& k) const { return k.type.hash_code() ^ std::hash<std::string>()(k.id); }
};

// The hook interfaces of a kept object (null where it lacks the hook).
struct Hooks {
  IInitializable* initializable = nullptr;
  ITickable* tickable = nullptr;
  ILateDisposable* lateDisposable = nullptr;
};

// The hooks of the object behind `object`, found from the object itself: one bound under an
// interface that has no hooks may still have them.
template <class T>
Hooks HooksOf(void* object) {
  if constexpr (std::is_polymorphic_v<T>) {
    T* typed = static_cast<T*>(object);
    return {dynamic_cast<IInitializable*>(typed), dynamic_cast<ITickable*>(typed),
            dynamic_cast<ILateDisposable*>(typed)};
  } else {
    return {};
  }
}

// One binding: how to make the object, whether it is kept, and the hooks it has.
struct Binding {
  std::string concreteName;
  std::function<std::shared_ptr<void>(Container&)> create;
  bool single = true;
  bool eager = false;
  bool creating = false;
  // The bound type itself has a hook: its single is made by ResolveEager.
  bool typeHasHooks = false;
  std::shared_ptr<void> instance;
  Hooks (*hooksOf)(void*) = nullptr;
  // The hooks of `instance`, once it is kept (none when another binding runs them already).
  Hooks hooks;
  bool hooksFound = false;
  bool initialized = false;
  std::unique_ptr<Container> subContainer;
};

// A contract under which a binding is found, with the cast from the concrete object.
struct Contract {
  Binding* binding;
  std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)> upcast;
};

}  // namespace DiDetail

template <class T>
class BindingBuilder;

// A dependency-injection container: bindings from a type (and optional identifier) to an
// instance, a factory or a sub-container. Lookups that fail locally go to the parent.
// The kept objects that have initialize, tick or late-dispose hooks (found from the objects
// themselves) are run by Initialize and Tick in binding order, by Dispose in reverse binding
// order, each object once however many bindings hand it out.
class Container {
 public:
  explicit Container(Container* parent = nullptr);
  ~Container();
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  Container* Parent() const { return _parent; }

  template <class T>
  BindingBuilder<T> Bind(std::string id = "");

  // Binds a ready-made object under its own type.
  template <class T>
  void BindInstance(std::shared_ptr<T> instance, std::string id = "");

  template <class T>
  std::shared_ptr<T> Resolve(const std::string& id = "") {
    std::shared_ptr<T> found = TryResolve<T>(id);
    if (!found) {
      throw ResolveError("no binding for " + TypeName<T>() + (id.empty() ? "" : " with id \"" + id + "\""));
    }
    return found;
  }

  template <class T>
  std::shared_ptr<T> TryResolve(const std::string& id = "") {
    DiDetail::Key key{std::type_index(typeid(T)), id};
    for (Container* c = this; c; c = c->_parent) {
      auto it = c->_contracts.find(key);
      if (it != c->_contracts.end()) {
        return std::static_pointer_cast<T>(c->Produce(it->second));
      }
    }
    return nullptr;
  }

  template <class T>
  bool HasBinding(const std::string& id = "") const {
    DiDetail::Key key{std::type_index(typeid(T)), id};
    for (const Container* c = this; c; c = c->_parent) {
      if (c->_contracts.count(key)) return true;
    }
    return false;
  }

  // Creates the eager singles and every single whose type has a hook, in binding order.
  void ResolveEager();
  // Runs the initialize hooks not yet run, in binding order (after ResolveEager).
  void Initialize();
  // Runs the tick hooks of created objects, in binding order. A hook that throws is logged as
  // an unhandled error and the others still run.
  void Tick();
  // Runs the late-dispose hooks once, in reverse binding order (an object goes before what it
  // uses); one that throws is logged and the others still run. The destructor calls it if nobody
  // did.
  void Dispose();

 private:
  template <class T>
  friend class BindingBuilder;

  DiDetail::Binding& AddBinding();
  void AddContract(DiDetail::Key key, DiDetail::Contract contract);
  std::shared_ptr<void> Produce(const DiDetail::Contract& contract);
  std::shared_ptr<void> Instance(DiDetail::Binding& binding);
  // The hooks of a binding's kept object, found once it exists.
  const DiDetail::Hooks& HooksOf(DiDetail::Binding& binding);

  Container* _parent;
  std::vector<std::unique_ptr<DiDetail::Binding>> _bindings;
  std::unordered_map<DiDetail::Key, DiDetail::Contract, DiDetail::KeyHash> _contracts;
  bool _disposed = false;
  bool _runsHooks = true;
};

// Fluent binding: Bind<T>().As<I>().FromNew<Deps...>().AsSingle().NonLazy().
// Contracts are registered when the builder is destroyed (at the end of the statement).
template <class T>
class BindingBuilder {
 public:
  BindingBuilder(Container& container, std::string id) : _container(container), _id(std::move(id)) {
    _binding = &container.AddBinding();
    _binding->concreteName = TypeName<T>();
    _binding->typeHasHooks = std::is_base_of_v<IInitializable, T> || std::is_base_of_v<ITickable, T> ||
                             std::is_base_of_v<ILateDisposable, T>;
    _binding->hooksOf = &DiDetail::HooksOf<T>;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      _binding->create = [](Container&) -> std::shared_ptr<void> { return std::make_shared<T>(); };
  }
  BindingBuilder(const BindingBuilder&) = delete;
  ~BindingBuilder() noexcept(false) {
    if (_self) AddContract<T>();
    for (auto& add : _contracts) add();
  }

  // Also found under the contract I.
  template <class I>
  BindingBuilder& As() {
    static_assert(std::is_base_of_v<I, T> || std::is_same_v<I, T>);
    _contracts.push_back([this] { AddContract<I>(); });
    return *this;
  }
  // Found under its contracts only, not under its own type.
  BindingBuilder& WithoutSelf() {
    _self = false;
    return *this;
  }
  BindingBuilder& FromInstance(std::shared_ptr<T> instance) {
    _binding->instance = std::move(instance);
    return *this;
  }
  BindingBuilder& FromFactory(std::function<std::shared_ptr<T>(Container&)> factory) {
    _binding->create = [factory = std::move(factory)](Container& c) -> std::shared_ptr<void> {
      return factory(c);
    };
    return *this;
  }
  // Constructed with the resolved dependencies, passed as shared pointers in this order.
  template <class... Deps>
  BindingBuilder& FromNew() {
    _binding->create = [](Container& c) -> std::shared_ptr<void> {
      return std::make_shared<T>(c.Resolve<Deps>()...);
    };
    return *this;
  }
  // Resolved from a private child container that `install` fills. The hooks of the objects
  // made there run only through this binding (when the object it hands out has them).
  BindingBuilder& FromSubContainer(std::function<void(Container&)> install) {
    Container& parent = _container;
    DiDetail::Binding* binding = _binding;
    _binding->create = [install = std::move(install), &parent, binding](Container&) -> std::shared_ptr<void> {
      binding->subContainer = std::make_unique<Container>(&parent);
      // A private sub-container runs no hooks of its own: the outer binding's type decides.
      binding->subContainer->_runsHooks = false;
      install(*binding->subContainer);
      binding->subContainer->ResolveEager();
      return binding->subContainer->Resolve<T>();
    };
    return *this;
  }
  BindingBuilder& AsSingle() {
    _binding->single = true;
    return *this;
  }
  BindingBuilder& AsTransient() {
    _binding->single = false;
    return *this;
  }
  BindingBuilder& NonLazy() {
    _binding->eager = true;
    return *this;
  }

 private:
  template <class I>
  void AddContract() {
    _container.AddContract(DiDetail::Key{std::type_index(typeid(I)), _id},
                           DiDetail::Contract{_binding, [](const std::shared_ptr<void>& p) -> std::shared_ptr<void> {
                             return std::static_pointer_cast<I>(std::static_pointer_cast<T>(p));
                           }});
  }

  Container& _container;
  std::string _id;
  DiDetail::Binding* _binding;
  bool _self = true;
  std::vector<std::function<void()>> _contracts;
};

template <class T>
BindingBuilder<T> Container::Bind(std::string id) {
  return BindingBuilder<T>(*this, std::move(id));
}

template <class T>
void Container::BindInstance(std::shared_ptr<T> instance, std::string id) {
  Bind<T>(std::move(id)).FromInstance(std::move(instance));
}

}  // namespace Kiln
