#pragma once
// Switches the phone's torch through the torch plugin. Every failure of the
// plugin, the bridge or the activity lookup is dropped: on a device without a
// torch or without the plugin the calls do nothing.
#include "engine/sdk/AndroidJavaObject.h"

namespace game {

class FlashLight {
public:
    static constexpr const char* kPluginClass = "com.vrenta.flashlightzorvak.Flashlight";
    static constexpr const char* kPlayerClass = "com.toybox.player.Player";

    static void TurnOn();
    static void TurnOff();
    static void CallRelease();
    static int getSDKInt();  // throws when the plugin is missing; callers guard
    static engine::sdk::AndroidJavaObject GetHostActivity();

private:
    static void Switch(bool on);
};

}  // namespace game
