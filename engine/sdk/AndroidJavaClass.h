#pragma once
// A Java class found by its name; unknown names throw AndroidJavaException.
//   AndroidJavaClass plugin("com.example.Plugin");
//   int api = plugin.CallStatic<int>("GetApi");
//   auto activity =
//   AndroidJavaClass("com.toybox.player.Player").GetStatic<AndroidJavaObject>("currentActivity");
#include <string>

#include "engine/sdk/AndroidJavaObject.h"

namespace engine::sdk {

class AndroidJavaClass : public AndroidJavaObject {
  public:
    explicit AndroidJavaClass(const std::string& className);

    template <class R = void, class... A>
    R CallStatic(const std::string& methodName, const A&... args) const {
        return Call<R>(methodName, args...);
    }
    template <class T>
    T GetStatic(const std::string& fieldName) const {
        return Get<T>(fieldName);
    }
};

}  // namespace engine::sdk
