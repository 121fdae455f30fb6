/*
 * Shows a short text message by calling Android's Toast class through the Java bridge, with the
 * player's current activity as the context.
 */
#include "game/shell/ShowToast.h"

#include <exception>

#include "engine/Log.h"
#include "engine/sdk/AndroidJavaClass.h"
#include "game/toolkit/FlashLight.h"

namespace game {

using engine::sdk::AndroidJavaClass;
using engine::sdk::AndroidJavaObject;

void ShowToast::ShowToastMessage(const std::string& message) {
    try {
        AndroidJavaObject activity =
            AndroidJavaClass(FlashLight::kPlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
        AndroidJavaObject toast =
            AndroidJavaClass(kToastClass).CallStatic<AndroidJavaObject>("makeText", activity, message, kLengthShort);
        // makeText builds the toast without displaying it; nothing appears until show is called.
        toast.Call("show");
    } catch (const std::exception& e) {
        engine::Debug::LogErrorf("ShowToast: ", e.what());
    }
}

}  // namespace game
