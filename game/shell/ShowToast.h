#pragma once
// A short Android toast through the Java bridge.
#include <string>

namespace game {

class ShowToast {
public:
    static constexpr const char* kToastClass = "android.widget.Toast";
    static constexpr int kLengthShort = 0;

    // Failures of the bridge are logged; nothing is shown then.
    static void ShowToastMessage(const std::string& message);
};

}  // namespace game
