#pragma once
// Text forms of values as the game's logs write them.
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

std::string Text(bool v);  // "True" / "False"
std::string Text(double v);  // shortest round trip: 2, 0.5, 1e+30
std::string Text(float v);  // shortest round trip at float precision
inline std::string Text(std::string_view v) { return std::string(v); }
inline std::string Text(const char* v) { return std::string(v); }
inline std::string Text(const std::string& v) { return v; }
inline std::string Text(char v) { return std::string(1, v); }
template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
std::string Text(T v) {
    return std::to_string(v);
}

template <class... A>
std::string Cat(const A&... a) {
    std::string out;
    (out.append(Text(a)), ...);
    return out;
}

}  // namespace engine
