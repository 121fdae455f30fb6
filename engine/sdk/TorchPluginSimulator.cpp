/*
 * Simulates a torch plugin's Java class by registering an instance whose methods are lambdas.
 * Switch builds the four on and off methods; these and release write one shared Torch record,
 * which TorchOn and ReleaseCount read back.
 */
#include "engine/sdk/TorchPluginSimulator.h"

#include <memory>

#include "engine/sdk/AndroidSimulator.h"
#include "engine/sdk/Permission.h"

namespace engine::sdk {

namespace {
struct Torch {
    bool on = false;
    int releases = 0;
};

Torch& T() {
    static Torch torch;
    return torch;
}

// The checks run in a fixed order, activity, then hardware, then permission, so the first that
// fails decides the exception, and the torch state changes only after all have passed. The name is
// captured as a bare pointer, so it must outlive the method, as the string literals in Install do.
JavaMethod Switch(bool on, bool withActivity, const char* name) {
    return [on, withActivity, name](const std::vector<JavaValue>& args) {
        java::ExpectArgs(args, withActivity ? 1 : 0, name);
        if (withActivity && java::Unbox<AndroidJavaObject>(args[0], name).IsNull())
            throw AndroidJavaException("java.lang.NullPointerException: activity");
        if (!AndroidSimulator::Settings().torch.hasTorch)
            throw AndroidJavaException("android.hardware.camera2.CameraAccessException: no flash");
        if (!AndroidSimulator::HasPermission(Permission::Camera))
            throw AndroidJavaException("java.lang.SecurityException: camera permission missing");
        T().on = on;
        return JavaValue{};
    };
}
}  // namespace

void TorchPluginSimulator::Install() {
    // Installing again also turns the torch off and sets the release count back to 0.
    T() = Torch{};
    auto c = std::make_shared<JavaInstance>();
    c->className = ClassName;
    c->methods["GetApi"] = [](const std::vector<JavaValue>& args) {
        java::ExpectArgs(args, 0, "GetApi");
        return JavaValue(AndroidSimulator::Settings().torch.apiLevel);
    };
    c->methods["turn20On"] = Switch(true, true, "turn20On");
    c->methods["turn19On"] = Switch(true, false, "turn19On");
    c->methods["turn20Off"] = Switch(false, true, "turn20Off");
    c->methods["turn19Off"] = Switch(false, false, "turn19Off");
    c->methods["release"] = [](const std::vector<JavaValue>& args) {
        java::ExpectArgs(args, 0, "release");
        T().releases++;
        T().on = false;
        return JavaValue{};
    };
    AndroidSimulator::RegisterClass(ClassName, c);
}

bool TorchPluginSimulator::TorchOn() {
    return T().on;
}
int TorchPluginSimulator::ReleaseCount() {
    return T().releases;
}

}  // namespace engine::sdk
