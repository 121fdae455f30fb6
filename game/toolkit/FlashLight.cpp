/*
 * Turns the torch on and off through static calls to a Java plugin, choosing the plugin's methods
 * by the API level it reports.
 */
#include "game/toolkit/FlashLight.h"

#include "engine/sdk/AndroidJavaClass.h"

namespace game {

using engine::sdk::AndroidJavaClass;
using engine::sdk::AndroidJavaObject;

int FlashLight::getSDKInt() { return AndroidJavaClass(kPluginClass).CallStatic<int>("GetApi"); }

AndroidJavaObject FlashLight::GetHostActivity() {
    return AndroidJavaClass(kPlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
}

void FlashLight::Switch(bool on) {
    try {
        // The class lookup, the level query and the activity lookup all sit inside the try, as
        // each may throw.
        AndroidJavaClass plugin(kPluginClass);
        int api = plugin.CallStatic<int>("GetApi");
        // From level 21 up the plugin's methods take the host activity; up to 20 they take no
        // argument.
        if (api > 20)
            plugin.CallStatic(on ? "turn20On" : "turn20Off", GetHostActivity());
        else
            plugin.CallStatic(on ? "turn19On" : "turn19Off");
    } catch (...) {
        // A device without a torch or the plugin: nothing to do.
    }
}

void FlashLight::TurnOn() { Switch(true); }
void FlashLight::TurnOff() { Switch(false); }

void FlashLight::CallRelease() {
    try {
        AndroidJavaClass plugin(kPluginClass);
        // Called only on the levels where Switch uses the turn19 methods.
        if (plugin.CallStatic<int>("GetApi") <= 20) plugin.CallStatic("release");
    } catch (...) {
    }
}

}  // namespace game
