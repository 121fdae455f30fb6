/*
 * Simulates a Java ad plugin: Install registers an object with AndroidSimulator whose methods are
 * lambdas that unpack their arguments and then read or change a slot. Two stores are involved. The
 * AndroidSimulator settings hold what a slot answers, and the Plugin singleton holds what has been
 * called on it. Status queries join the two, taking a script from the settings and a position in
 * it from the state.
 */
#include "engine/sdk/NativeAdsPluginSimulator.h"

#include <memory>

#include "engine/sdk/AndroidSimulator.h"
#include "engine/sdk/SdkSecrets.h"

namespace engine::sdk {

namespace {
// An entry in states appears the first time a slot call or status query names the slot; the plain
// setting getters don't create one.
struct Plugin {
    bool initialized = false;
    std::map<int, NativeAdsPluginSimulator::SlotState> states;
};

Plugin& P() {
    static Plugin plugin;
    return plugin;
}

using Args = std::vector<JavaValue>;

// The count is checked before args[0] is read, so keep this order. The slot is the first argument
// of each method that uses this.
int SlotArg(const Args& args, std::size_t count, const char* method) {
    java::ExpectArgs(args, count, method);
    return java::Unbox<int>(args[0], method);
}

// Plays a script one answer per call and repeats the last answer once it runs out: {0, 0, 1} gives
// 0, 0, 1, 1 and so on.
int NextStatus(const std::vector<int>& script, std::size_t& answered) {
    // An empty script answers 0 without advancing the counter; past this line script.size() - 1
    // can't wrap around.
    if (script.empty()) return 0;
    int v = script[answered < script.size() ? answered : script.size() - 1];
    ++answered;
    return v;
}

// A getter of one slot setting: (int slot) -> value.
template <class F>
JavaMethod Getter(const char* method, F read) {
    // Captured by copy because the lambda outlives this call. The method name is kept as a bare
    // pointer, so pass a string literal.
    return [method, read](const Args& args) {
        return JavaValue(read(NativeAdsPluginSimulator::Slot(SlotArg(args, 1, method))));
    };
}

// A slot call that only changes the slot's state (or nothing: clicks, layouts).
template <class F>
JavaMethod SlotCall(const char* method, std::size_t count, F change) {
    return [method, count, change](const Args& args) {
        // Indexing creates a default state for a slot not seen before, so change gets a valid
        // reference. The count includes the slot itself.
        change(P().states[SlotArg(args, count, method)], args);
        return JavaValue{};
    };
}

auto Nothing = [](NativeAdsPluginSimulator::SlotState&, const Args&) {};
}  // namespace

void NativeAdsPluginSimulator::Install() {
    // Drops all slot states and the initialized flag, so each Install starts afresh; the slot
    // settings are left as they are.
    P() = Plugin{};
    auto c = std::make_shared<JavaInstance>();
    c->className = ClassName;
    auto& m = c->methods;
    // Stored as a function that reads the settings when called, so it follows changes made after
    // Install.
    c->fields["adUnitId"] = [] { return JavaValue(AndroidSimulator::Settings().nativeAds.adUnitId); };
    m["InitNativeAdsPlugin"] = [](const Args& args) {
        java::ExpectArgs(args, 1, "InitNativeAdsPlugin");
        if (java::Unbox<AndroidJavaObject>(args[0], "InitNativeAdsPlugin").IsNull())
            throw AndroidJavaException("java.lang.NullPointerException: activity");
        P().initialized = true;
        return JavaValue{};
    };
    m["CreateNativeAds"] = SlotCall("CreateNativeAds", 2, [](SlotState& s, const Args& args) {
        // Creating a slot again after DestroyNativeAds revives it, but its counts of loads and
        // shows carry on.
        s.created = true;
        s.destroyed = false;
        s.adUnitId = java::Unbox<std::string>(args[1], "CreateNativeAds unit");
        SdkSecrets::Add(s.adUnitId);
    });
    m["LoadNativeAds"] = SlotCall("LoadNativeAds", 1, [](SlotState& s, const Args&) {
        s.loads++;
        // Rewinds the load script, so after a second load {0, 1} answers 0 and then 1 again.
        s.loadAnswers = 0;
    });
    m["GetNativeLoadStatus"] = [](const Args& args) {
        const int slot = SlotArg(args, 1, "GetNativeLoadStatus");
        // The counter goes in by reference, so asking for the status moves the script on by one
        // answer.
        return JavaValue(NextStatus(Slot(slot).loadStatus, P().states[slot].loadAnswers));
    };
    m["ShowAds"] = SlotCall("ShowAds", 1, [](SlotState& s, const Args&) {
        s.shows++;
        s.frameVisible = true;
        // Each show replays the revenue script from its first answer.
        s.revenueAnswers = 0;
    });
    m["GetNativeRevenueListenerStatus"] = [](const Args& args) {
        const int slot = SlotArg(args, 1, "GetNativeRevenueListenerStatus");
        return JavaValue(NextStatus(Slot(slot).revenueStatus, P().states[slot].revenueAnswers));
    };
    m["ShowFrameLayout"] = SlotCall("ShowFrameLayout", 2, [](SlotState& s, const Args& args) {
        s.frameVisible = java::Unbox<bool>(args[1], "ShowFrameLayout visible");
    });
    m["DestroyNativeAds"] = SlotCall("DestroyNativeAds", 1, [](SlotState& s, const Args&) {
        // The entry stays in the map with its counts, and created remains true, so State still
        // finds a destroyed slot.
        s.destroyed = true;
        s.frameVisible = false;
    });
    m["SetNativeLayout"] = SlotCall("SetNativeLayout", 1, Nothing);
    m["ShowFrameTest"] = [](const Args& args) {
        java::ExpectArgs(args, 0, "ShowFrameTest");
        return JavaValue{};
    };
    m["GetTitleTxt"] = Getter("GetTitleTxt", [](const NativeSlotSettings& s) { return s.title; });
    m["GetInstallTxt"] = Getter("GetInstallTxt", [](const NativeSlotSettings& s) { return s.install; });
    m["GetBodyTxt"] = Getter("GetBodyTxt", [](const NativeSlotSettings& s) { return s.body; });
    m["GetAdvertiserTxt"] =
        Getter("GetAdvertiserTxt", [](const NativeSlotSettings& s) { return s.advertiser; });
    m["GetIcon"] = Getter("GetIcon", [](const NativeSlotSettings& s) { return s.icon; });
    m["GetImageContent"] =
        Getter("GetImageContent", [](const NativeSlotSettings& s) { return s.imageContent; });
    m["GetImageAdChoices"] =
        Getter("GetImageAdChoices", [](const NativeSlotSettings& s) { return s.adChoices; });
    m["GetRatingImage"] = Getter("GetRatingImage", [](const NativeSlotSettings& s) { return s.ratingImage; });
    m["GetRevenues"] = Getter("GetRevenues", [](const NativeSlotSettings& s) { return s.revenue; });
    m["GetNetworkNames"] =
        Getter("GetNetworkNames", [](const NativeSlotSettings& s) { return s.networkName; });
    m["GetPlacement"] = Getter("GetPlacement", [](const NativeSlotSettings& s) { return s.placement; });
    m["GetStarRating"] = Getter("GetStarRating", [](const NativeSlotSettings& s) { return s.starRating; });
    m["GetIdAdsLoaders"] =
        Getter("GetIdAdsLoaders", [](const NativeSlotSettings& s) { return s.adsLoaderId; });
    m["GetIdAdsLayout"] = [](const Args& args) {
        java::ExpectArgs(args, 0, "GetIdAdsLayout");
        return JavaValue(AndroidSimulator::Settings().nativeAds.layoutId);
    };
    // Clicks on the ad's elements: the journal records them.
    for (const char* click :
         {"RegisterIcon", "RegisterBodyText", "RegisterAdvertiser", "RegisterTitle", "RegisterImageContent",
          "RegisterInstall", "RegisterAdChoices", "RegisterRating"})
        m[click] = SlotCall(click, 1, Nothing);
    AndroidSimulator::RegisterClass(ClassName, c);
}

bool NativeAdsPluginSimulator::Initialized() {
    return P().initialized;
}

// The first use copies slotDefaults into an entry of the slot's own. Later changes to the defaults
// don't reach that slot, so set them before anything reads it.
NativeSlotSettings& NativeAdsPluginSimulator::Slot(int idAds) {
    auto& slots = AndroidSimulator::Settings().nativeAds.slots;
    auto it = slots.find(idAds);
    if (it != slots.end()) return it->second;
    return slots.emplace(idAds, AndroidSimulator::Settings().nativeAds.slotDefaults).first->second;
}

// Looks up without creating an entry; nullptr means that no slot call or status query has named
// the slot since Install. The next Install invalidates the returned pointer.
const NativeAdsPluginSimulator::SlotState* NativeAdsPluginSimulator::State(int idAds) {
    auto it = P().states.find(idAds);
    return it == P().states.end() ? nullptr : &it->second;
}

}  // namespace engine::sdk
