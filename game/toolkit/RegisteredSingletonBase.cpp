/*
 * Keeps the logging of a failed lookup outside the template, so the template's header needs only
 * the class name's text.
 */
#include "game/toolkit/RegisteredSingletonBase.h"

#include "engine/Log.h"

namespace game {

void RegisteredSingletonBase::LogNotRegistered(std::string_view className) {
    engine::Debug::LogErrorf("[RegisteredSingleton] ", className,
                             " is not registered: its scene object must be active and carry a "
                             "RegisteredSingletonInit component.");
}

}  // namespace game
