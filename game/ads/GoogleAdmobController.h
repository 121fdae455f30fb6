// stub: the ads layer completes this class
#pragma once
// Prepares the AdMob SDK when the app starts.
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class GoogleAdmobController : public RegisteredSingleton<GoogleAdmobController> {};

}  // namespace game
