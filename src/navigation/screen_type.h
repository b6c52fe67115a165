#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/di/type_name.h"
#include "platform/scene/game_object.h"

namespace Corvel::Navigation {

// A screen type as navigators and instances managers pass it around: C++ templates cannot be
// virtual, so the typed operations (NavigateTo<T>, GetInstanceFor<T>) hand this description to
// their virtual counterparts. One description exists per screen type.
template <class TBaseScreen>
struct ScreenType {
  // The name without namespaces: the key of the instances pools.
  std::string shortName;
  // The namespace-qualified name, for error messages.
  std::string fullName;
  // The screen component of this type on `object`, or nullptr.
  TBaseScreen* (*findOn)(const Kiln::GameObject& object);
  // Whether `screen` is of this type or derives from it: two unrelated screen types may share a
  // short name in different namespaces, so a pool checks each instance it hands out.
  bool (*isInstance)(const TBaseScreen& screen);

  template <class TScreen>
  static const ScreenType& Of() {
    static_assert(std::is_base_of_v<TBaseScreen, TScreen>, "a screen of this navigator must derive from its screen base");
    static const ScreenType type{Kiln::ShortTypeName(typeid(TScreen)), Kiln::TypeName<TScreen>(),
                                 [](const Kiln::GameObject& object) -> TBaseScreen* {
                                   return object.GetComponent<TScreen>();
                                 },
                                 [](const TBaseScreen& screen) { return dynamic_cast<const TScreen*>(&screen) != nullptr; }};
    return type;
  }
};

}  // namespace Corvel::Navigation
