/*
 * Demangles a type's name and strips its leading namespaces.
 */
#include "game/toolkit/ClassName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace game {

std::string ClassName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Drop the namespaces, but not inside template arguments.
    auto end = name.find('<');
    // Searches backwards from the first '<', so game::Box<game::Cup> gives Box<game::Cup>; without
    // one, the whole name is searched.
    auto pos = name.rfind("::", end);
    return pos == std::string::npos ? name : name.substr(pos + 2);
}

}  // namespace game
