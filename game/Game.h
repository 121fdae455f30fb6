#pragma once
namespace game {
// The application's name; also the data folder's name.
inline constexpr const char* kAppName = "toybox";
}  // namespace game
