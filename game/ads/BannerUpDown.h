#pragma once
// Where the AdMob 300 x 250 banner stands.
namespace game {

enum class BannerUpDown { Up = 0, Down = 1, Default = 2 };

}  // namespace game
