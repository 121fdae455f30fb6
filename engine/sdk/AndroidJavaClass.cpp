/*
 * Resolves the class while the handle is being built. The lookup is journaled first, so a failed
 * one leaves its entry before the exception.
 */
#include "engine/sdk/AndroidJavaClass.h"

#include "engine/sdk/AndroidSimulator.h"
#include "engine/sdk/SdkJournal.h"

namespace engine::sdk {

AndroidJavaClass::AndroidJavaClass(const std::string& className) {
    SdkJournal::Instance().Record("Android.FindClass(" + className + ")");
    instance_ = AndroidSimulator::FindClass(className);
    if (!instance_) throw AndroidJavaException("java.lang.ClassNotFoundException: " + className);
}

}  // namespace engine::sdk
