#pragma once
// Marks the icon of a native-ad panel; does nothing.
#include "engine/Component.h"

namespace game {

class NativeAdsIcon : public engine::Component {};

}  // namespace game
