#pragma once
// What a failing Java call throws: unknown class or method, wrong argument or
// result types, or an exception the Java side raised.
#include <stdexcept>

namespace engine::sdk {

class AndroidJavaException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine::sdk
