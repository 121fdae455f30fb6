#pragma once
// A handle on a Java object of the simulated Android side, and the boxed
// values that cross the bridge. Calls go by method name:
//   toast.Call("show");  int n = obj.Call<int>("size");
// A failing call throws AndroidJavaException.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/sdk/AndroidJavaException.h"

namespace engine::sdk {

struct JavaInstance;

class AndroidJavaObject {
  public:
    AndroidJavaObject() = default;  // Java null
    explicit AndroidJavaObject(std::shared_ptr<JavaInstance> instance) : instance_(std::move(instance)) {}

    template <class R = void, class... A>
    R Call(const std::string& methodName, const A&... args) const;
    template <class T>
    T Get(const std::string& fieldName) const;

    bool IsNull() const { return instance_ == nullptr; }
    std::string GetClassName() const;
    const std::shared_ptr<JavaInstance>& Instance() const { return instance_; }
    bool operator==(const AndroidJavaObject& other) const { return instance_ == other.instance_; }

  protected:
    std::shared_ptr<JavaInstance> instance_;
};

using JavaValue =
    std::variant<std::monostate, bool, int, std::int64_t, float, double, std::string, AndroidJavaObject>;
using JavaMethod = std::function<JavaValue(const std::vector<JavaValue>& args)>;

// The simulated Java side of an object or of a class's static members.
struct JavaInstance {
    std::string className;
    std::map<std::string, JavaMethod> methods;
    std::map<std::string, std::function<JavaValue()>> fields;
};

namespace java {
inline JavaValue Box(bool v) {
    return v;
}
inline JavaValue Box(int v) {
    return v;
}
inline JavaValue Box(std::int64_t v) {
    return v;
}
inline JavaValue Box(float v) {
    return v;
}
inline JavaValue Box(double v) {
    return v;
}
inline JavaValue Box(const char* v) {
    return std::string(v);
}
inline JavaValue Box(const std::string& v) {
    return v;
}
inline JavaValue Box(const AndroidJavaObject& v) {
    return v;
}

std::string Describe(const JavaValue& v);  // for the journal and errors

template <class T>
T Unbox(const JavaValue& v, const std::string& what) {
    if (auto p = std::get_if<T>(&v)) return *p;
    if constexpr (std::is_same_v<T, std::int64_t>) {
        if (auto p = std::get_if<int>(&v)) return *p;
    } else if constexpr (std::is_same_v<T, double>) {
        if (auto p = std::get_if<float>(&v)) return *p;
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, AndroidJavaObject>) {
        if (std::holds_alternative<std::monostate>(v)) return T{};  // Java null
    }
    throw AndroidJavaException("java.lang.ClassCastException: " + what + " gave " + Describe(v));
}

// Runs a method of the instance, recording the call in the journal.
JavaValue Invoke(const std::shared_ptr<JavaInstance>& target, const std::string& method,
                 std::vector<JavaValue> args);
JavaValue ReadField(const std::shared_ptr<JavaInstance>& target, const std::string& field);
}  // namespace java

template <class R, class... A>
R AndroidJavaObject::Call(const std::string& methodName, const A&... args) const {
    JavaValue result = java::Invoke(instance_, methodName, {java::Box(args)...});
    if constexpr (!std::is_void_v<R>) return java::Unbox<R>(result, methodName);
}

template <class T>
T AndroidJavaObject::Get(const std::string& fieldName) const {
    return java::Unbox<T>(java::ReadField(instance_, fieldName), fieldName);
}

}  // namespace engine::sdk
