/*
 * Plays the Android device for the Java bridge. Configure wipes the one shared state, then
 * installs the player, toast and plugin classes, which AndroidJavaClass later finds by name
 * through FindClass. Java methods are lambdas stored in JavaInstance tables, and they act on the
 * same state that the query functions read. Permission requests are answered later through
 * SdkQueue, so a caller sees the result only once the queue delivers it.
 */
#include "engine/sdk/AndroidSimulator.h"

#include <algorithm>
#include <map>

#include "engine/Format.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/SdkQueue.h"

namespace engine::sdk {

namespace {
struct Sim {
    AndroidSettings settings;
    std::map<std::string, std::shared_ptr<JavaInstance>> classes;
    std::shared_ptr<JavaInstance> activity;
    std::vector<std::string> toasts;
    // The live permission list: it starts as a copy of the settings' list and grows as requests
    // are granted.
    std::vector<std::string> granted;
    std::map<std::string, int> requests;
};

// Built on first use, so code that runs during static initialisation can reach it safely whatever
// the order of the source files.
Sim& S() {
    static Sim sim;
    return sim;
}

void Record(const std::string& text) {
    SdkJournal::Instance().Record("Android." + text);
}

std::shared_ptr<JavaInstance> MakeClass(const std::string& name) {
    auto c = std::make_shared<JavaInstance>();
    c->className = name;
    return c;
}

void InstallPlayer() {
    auto player = MakeClass("com.toybox.player.Player");
    // Asks for the activity on each read rather than once here, so hostActivityFails can be
    // switched after installation and the next read throws.
    player->fields["currentActivity"] = [] { return JavaValue(AndroidSimulator::HostActivity()); };
    AndroidSimulator::RegisterClass(player->className, player);
}

void InstallToast() {
    auto toast = MakeClass("android.widget.Toast");
    toast->fields["LENGTH_SHORT"] = [] { return JavaValue(0); };
    toast->fields["LENGTH_LONG"] = [] { return JavaValue(1); };
    toast->methods["makeText"] = [](const std::vector<JavaValue>& args) {
        java::ExpectArgs(args, 3, "makeText");
        // Unboxed only for the type check; the result is dropped. Java null passes, since Unbox
        // turns it into an empty handle, but a string or number throws.
        java::Unbox<AndroidJavaObject>(args[0], "makeText context");
        std::string text = java::Unbox<std::string>(args[1], "makeText text");
        java::Unbox<int>(args[2], "makeText duration");
        auto shown = MakeClass("android.widget.Toast");
        // The text is captured by value because the toast object outlives this call. It is listed
        // in Toasts() only when show runs, so a toast that is made but never shown leaves no trace
        // there.
        shown->methods["show"] = [text](const std::vector<JavaValue>&) {
            S().toasts.push_back(text);
            return JavaValue{};
        };
        return JavaValue(AndroidJavaObject(shown));
    };
    AndroidSimulator::RegisterClass(toast->className, toast);
}
}  // namespace

namespace java {
// The count must match exactly: makeText called with two arguments throws "makeText takes 3
// arguments, got 2".
void ExpectArgs(const std::vector<JavaValue>& args, std::size_t count, const std::string& method) {
    if (args.size() != count)
        throw AndroidJavaException(
            Cat("java.lang.NoSuchMethodError: ", method, " takes ", count, " arguments, got ", args.size()));
}
}  // namespace java

AndroidSettings& AndroidSimulator::Settings() {
    return S().settings;
}

void AndroidSimulator::Configure(AndroidSettings settings) {
    // Drops toasts, granted permissions, request counts and every registered class, so a test's
    // own classes must be registered after Configure. The installs below also have to follow this
    // line, or their entries would be lost.
    S() = Sim{};
    S().settings = std::move(settings);
    // Copied once: editing grantedPermissions through Settings() afterwards does not change what
    // HasPermission answers.
    S().granted = S().settings.grantedPermissions;
    S().activity = MakeClass("com.toybox.player.PlayerActivity");
    InstallPlayer();
    InstallToast();
    TorchPluginSimulator::Install();
    NativeAdsPluginSimulator::Install();
}

void AndroidSimulator::Reset() {
    Configure(AndroidSettings{});
}

void AndroidSimulator::RegisterClass(const std::string& className, std::shared_ptr<JavaInstance> statics) {
    S().classes[className] = std::move(statics);
}

void AndroidSimulator::UnregisterClass(const std::string& className) {
    S().classes.erase(className);
}

// Returns nullptr for an unknown name, which AndroidJavaClass turns into ClassNotFoundException.
// The presence flags are read on each lookup, so a plugin can vanish and return without being
// registered again.
std::shared_ptr<JavaInstance> AndroidSimulator::FindClass(const std::string& className) {
    // The plugins may be switched off after start: a device without them.
    if (className == TorchPluginSimulator::ClassName && !S().settings.torch.present) return nullptr;
    if (className == NativeAdsPluginSimulator::ClassName && !S().settings.nativeAds.present) return nullptr;
    auto it = S().classes.find(className);
    return it == S().classes.end() ? nullptr : it->second;
}

AndroidJavaObject AndroidSimulator::HostActivity() {
    if (S().settings.hostActivityFails)
        throw AndroidJavaException("java.lang.IllegalStateException: no current activity");
    // Covers a read before the first Configure. The activity is then kept, so later handles
    // compare equal.
    if (!S().activity) S().activity = MakeClass("com.toybox.player.PlayerActivity");
    return AndroidJavaObject(S().activity);
}

const std::vector<std::string>& AndroidSimulator::Toasts() {
    return S().toasts;
}

bool AndroidSimulator::HasPermission(const std::string& permission) {
    auto& g = S().granted;
    return std::find(g.begin(), g.end(), permission) != g.end();
}

void AndroidSimulator::RequestPermission(const std::string& permission, PermissionCallbacks callbacks) {
    Record("RequestUserPermission(" + permission + ")");
    // Counts the request at once, before the answer and whatever the answer will be.
    S().requests[permission]++;
    // Only the delay is fixed now. The lambda owns copies of the name and callbacks, and it reads
    // grantOnRequest on delivery, so changing that setting while a request waits changes its
    // outcome.
    SdkQueue::Instance().Post(S().settings.permissionLatency, [permission, callbacks] {
        const bool grant = S().settings.grantOnRequest;
        // The check keeps a permission that is requested twice from being listed twice.
        if (grant && !HasPermission(permission)) S().granted.push_back(permission);
        Record(Cat(grant ? "PermissionGranted(" : "PermissionDenied(", permission, ")"));
        auto& handler = grant ? callbacks.PermissionGranted : callbacks.PermissionDenied;
        // Callers may leave either handler empty; the state and journal are already updated when
        // the handler runs, so it can query HasPermission.
        if (handler) handler(permission);
    });
}

// Uses find rather than operator[], so asking about a permission does not add an entry for it.
int AndroidSimulator::PermissionRequests(const std::string& permission) {
    auto it = S().requests.find(permission);
    return it == S().requests.end() ? 0 : it->second;
}

}  // namespace engine::sdk
