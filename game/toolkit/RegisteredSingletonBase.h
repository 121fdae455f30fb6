#pragma once
// Untyped side of RegisteredSingleton<T>, so RegisteredSingletonInit can find every
// registrable component of its object without knowing their classes.
#include <string_view>

#include "engine/Component.h"

namespace game {

class RegisteredSingletonBase : public engine::Component {
public:
    // Makes this component the instance its class hands out, replacing an earlier one.
    virtual void RegisterInstance() = 0;

protected:
    static void LogNotRegistered(std::string_view className);
};

}  // namespace game
