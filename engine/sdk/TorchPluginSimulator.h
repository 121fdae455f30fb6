#pragma once
// The torch plugin class "com.vrenta.flashlightzorvak.Flashlight": GetApi,
// turn20On(activity), turn19On, turn20Off(activity), turn19Off, release.
// Switching throws on a device without a torch or without camera permission.
namespace engine::sdk {

struct TorchSettings {
    bool present = true;  // false: the class is not found
    int apiLevel = 30;
    bool hasTorch = true;
};

class TorchPluginSimulator {
  public:
    static constexpr const char* ClassName = "com.vrenta.flashlightzorvak.Flashlight";

    // Registers the class; it reads AndroidSimulator::Settings().torch as they stand.
    static void Install();
    static bool TorchOn();
    static int ReleaseCount();
};

}  // namespace engine::sdk
