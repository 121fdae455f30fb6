#pragma once
// The plain class name of a type, as the logs write it: "SoundManager", not "game::SoundManager".
#include <string>
#include <typeinfo>

namespace game {

std::string ClassName(const std::type_info& type);

}  // namespace game
