/*
 * Exercises the simulated Java bridge: classes are looked up by name, then called with a method
 * name, arguments and an expected result type. Lookup and call errors surface as
 * AndroidJavaException, while permission answers travel through the queue and need Run. The torch
 * and native ads plugins are reached through the same bridge, and their static simulator classes
 * let a test script them beforehand and inspect them afterwards. Settings are shared static state,
 * so the order of configuring and calling matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SdkFixture.h"
#include "engine/sdk/AndroidJavaClass.h"
#include "engine/sdk/AndroidSimulator.h"
#include "engine/sdk/Permission.h"

using namespace engine::sdk;
using Ints = std::vector<int>;

namespace {

const char* kPlayer = "com.toybox.player.Player";

class AndroidTest : public sdktest::SdkFixture {
  protected:
    // Reads the static field anew on each call, so a test can compare two fetches or make a later
    // one fail.
    AndroidJavaObject Activity() {
        return AndroidJavaClass(kPlayer).GetStatic<AndroidJavaObject>("currentActivity");
    }
};

// A missing class, method or field, a wrong result type and a missing argument all raise the same
// exception type. The last call shows that the class object still works after four failed calls.
TEST_F(AndroidTest, ClassesAreFoundByNameAndBadCallsThrow) {
    EXPECT_NO_THROW(AndroidJavaClass{kPlayer});
    EXPECT_NO_THROW(AndroidJavaClass{"android.widget.Toast"});
    EXPECT_NO_THROW(AndroidJavaClass{TorchPluginSimulator::ClassName});
    EXPECT_NO_THROW(AndroidJavaClass{NativeAdsPluginSimulator::ClassName});
    EXPECT_THROW(AndroidJavaClass{"com.example.Missing"}, AndroidJavaException);
    AndroidJavaClass torch(TorchPluginSimulator::ClassName);
    EXPECT_THROW(torch.CallStatic("noSuchMethod"), AndroidJavaException);
    EXPECT_THROW(torch.CallStatic<std::string>("GetApi"), AndroidJavaException);  // wrong result type
    EXPECT_THROW(torch.CallStatic("turn20On"), AndroidJavaException);             // missing argument
    EXPECT_THROW(torch.GetStatic<int>("noSuchField"), AndroidJavaException);
    EXPECT_EQ(torch.CallStatic<int>("GetApi"), 30);
}

TEST_F(AndroidTest, HostActivityIsStableAndCanBeMadeToFail) {
    AndroidJavaObject a = Activity();
    EXPECT_FALSE(a.IsNull());
    EXPECT_EQ(a, Activity());
    // Changed after two successful fetches, so the setting must be consulted at each access and
    // not only at the first.
    AndroidSimulator::Settings().hostActivityFails = true;
    EXPECT_THROW(Activity(), AndroidJavaException);
}

TEST_F(AndroidTest, ToastsShowTheirText) {
    AndroidJavaClass toast("android.widget.Toast");
    AndroidJavaObject t =
        toast.CallStatic<AndroidJavaObject>("makeText", Activity(), std::string("Hello"), 0);
    // makeText only creates the toast; its text is listed once show has been called.
    EXPECT_TRUE(AndroidSimulator::Toasts().empty());
    t.Call("show");
    EXPECT_EQ(AndroidSimulator::Toasts(), std::vector<std::string>{"Hello"});
    EXPECT_EQ(Since().back(), "Android.Toast.show()");
}

// The check answers from the current state, while a request changes that state only at a later
// pump. The callback pair holds the granted handler first and the denied one second, and either
// may be null.
TEST_F(AndroidTest, CameraPermissionIsCheckedAtOnceAndRequestedThroughTheQueue) {
    EXPECT_FALSE(Permission::HasUserAuthorizedPermission(Permission::Camera));
    std::string granted;
    Permission::RequestUserPermission(Permission::Camera,
                                      {[&](const std::string& p) { granted = p; }, nullptr});
    EXPECT_FALSE(Permission::HasUserAuthorizedPermission(Permission::Camera));
    Run(1);
    EXPECT_EQ(granted, Permission::Camera);
    EXPECT_TRUE(Permission::HasUserAuthorizedPermission(Permission::Camera));

    // Takes back the grant and clears the request counter, which is why the count at the end is 1
    // although this test makes two requests. The refusal has to be set after the reset to survive
    // it.
    Simulators::ResetAll();
    AndroidSimulator::Settings().grantOnRequest = false;
    bool denied = false;
    Permission::RequestUserPermission(Permission::Camera,
                                      {nullptr, [&](const std::string&) { denied = true; }});
    Run(1);
    EXPECT_TRUE(denied);
    EXPECT_FALSE(Permission::HasUserAuthorizedPermission(Permission::Camera));
    EXPECT_EQ(AndroidSimulator::PermissionRequests(Permission::Camera), 1);
}

TEST_F(AndroidTest, TorchSwitchesOnlyWithATorchAndThePermission) {
    AndroidJavaClass torch(TorchPluginSimulator::ClassName);
    EXPECT_THROW(torch.CallStatic("turn20On", Activity()), AndroidJavaException);  // no permission yet
    // The lambda is called on the spot and hands Configure a complete AndroidSettings, so fields
    // not set here have their defaults.
    AndroidSimulator::Configure([] {
        AndroidSettings s;
        s.grantedPermissions = {Permission::Camera};
        s.torch.apiLevel = 19;
        return s;
    }());
    AndroidJavaClass old(TorchPluginSimulator::ClassName);
    EXPECT_EQ(old.CallStatic<int>("GetApi"), 19);
    // The 19 variants take no activity, unlike the 20 variants, which are given one.
    old.CallStatic("turn19On");
    EXPECT_TRUE(TorchPluginSimulator::TorchOn());
    old.CallStatic("turn19Off");
    EXPECT_FALSE(TorchPluginSimulator::TorchOn());
    old.CallStatic("release");
    EXPECT_EQ(TorchPluginSimulator::ReleaseCount(), 1);

    AndroidSimulator::Configure([] {
        AndroidSettings s;
        // The permission is granted again, so the exception below cannot be blamed on a missing
        // one: only the torch is absent.
        s.grantedPermissions = {Permission::Camera};
        s.torch.hasTorch = false;
        return s;
    }());
    EXPECT_THROW(AndroidJavaClass(TorchPluginSimulator::ClassName).CallStatic("turn20Off", Activity()),
                 AndroidJavaException);
    // With the plugin itself absent, the class lookup already throws, before any method is called.
    AndroidSimulator::Settings().torch.present = false;
    EXPECT_THROW(AndroidJavaClass{TorchPluginSimulator::ClassName}, AndroidJavaException);
}

// A scripted list of statuses and what successive polls must return. There may be more answers
// than script entries, which tests what happens past the end.
struct StatusCase {
    const char* name;
    Ints script;
    Ints answers;  // of the first calls
};

class NativeStatusTable : public AndroidTest, public ::testing::WithParamInterface<StatusCase> {};

// The last script entry repeats once the list is used up: {0, 0, 1} polled four times gives 0, 0,
// 1, 1. The second round must give the same again; without a restart at the start call it would
// begin with 1.
TEST_P(NativeStatusTable, StatusQueriesFollowTheScriptAndRestartWithEachLoadOrShow) {
    const auto& c = GetParam();
    NativeAdsPluginSimulator::Slot(1).loadStatus = c.script;
    NativeAdsPluginSimulator::Slot(1).revenueStatus = c.script;
    AndroidJavaClass plugin(NativeAdsPluginSimulator::ClassName);
    // Pairs each starting call with the status query whose script it restarts.
    const std::pair<const char*, const char*> queries[] = {{"LoadNativeAds", "GetNativeLoadStatus"},
                                                           {"ShowAds", "GetNativeRevenueListenerStatus"}};
    for (auto [start, query] : queries) {
        for (int round = 0; round < 2; ++round) {
            plugin.CallStatic(start, 1);
            Ints got;
            for (std::size_t i = 0; i < c.answers.size(); ++i)
                got.push_back(plugin.CallStatic<int>(query, 1));
            EXPECT_EQ(got, c.answers) << query << " round " << round;
        }
    }
}

// A status of 3 is passed on unchanged rather than rejected. Ints(49, 0) needs its parentheses:
// they make 49 zeros, where braces would make the two elements 49 and 0. Polling it 52 times goes
// three past the end.
INSTANTIATE_TEST_SUITE_P(Cases, NativeStatusTable,
                         ::testing::Values(StatusCase{"LoadedAtOnce", {1}, {1, 1}},
                                           StatusCase{"LoadedAfterTwoPolls", {0, 0, 1}, {0, 0, 1, 1}},
                                           StatusCase{"Fails", {0, 2}, {0, 2, 2}},
                                           StatusCase{"OutOfRange", {3}, {3, 3}},
                                           StatusCase{"FortyNineWaits", Ints(49, 0), Ints(52, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AndroidTest, NativePluginAnswersTextsImagesAndRevenueOfTheSlot) {
    auto& slot = NativeAdsPluginSimulator::Slot(2);
    slot.title = "Title";
    slot.icon = "iVBORw0KGgo=";
    // Deliberately not valid image data: the plugin must return the text as it stands and leave
    // decoding to its caller.
    slot.imageContent = "not base64 !!";
    slot.revenue = 0.25;
    AndroidSimulator::Settings().nativeAds.adUnitId = "native-unit";
    AndroidJavaClass plugin(NativeAdsPluginSimulator::ClassName);
    plugin.CallStatic("InitNativeAdsPlugin", Activity());
    EXPECT_TRUE(NativeAdsPluginSimulator::Initialized());
    plugin.CallStatic("CreateNativeAds", 2, std::string("native-unit"));
    EXPECT_EQ(plugin.CallStatic<std::string>("GetTitleTxt", 2), "Title");
    EXPECT_EQ(plugin.CallStatic<std::string>("GetIcon", 2), "iVBORw0KGgo=");
    EXPECT_EQ(plugin.CallStatic<std::string>("GetImageContent", 2), "not base64 !!");
    EXPECT_EQ(plugin.CallStatic<std::string>("GetImageAdChoices", 2), "");
    EXPECT_EQ(plugin.CallStatic<double>("GetRevenues", 2), 0.25);
    // Not set by this test, so 4.5 is the slot's default.
    EXPECT_EQ(plugin.CallStatic<double>("GetStarRating", 2), 4.5);
    EXPECT_EQ(plugin.CallStatic<int>("GetIdAdsLayout"), 0);
    EXPECT_EQ(plugin.GetStatic<std::string>("adUnitId"), "native-unit");
    plugin.CallStatic("ShowAds", 2);
    plugin.CallStatic("RegisterTitle", 2);
    plugin.CallStatic("ShowFrameLayout", 2, false);
    plugin.CallStatic("DestroyNativeAds", 2);
    // The slot's state can still be read after DestroyNativeAds, and created stays true beside
    // destroyed, so the two flags are a history and not a single current state.
    const auto* state = NativeAdsPluginSimulator::State(2);
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->created);
    EXPECT_TRUE(state->destroyed);
    EXPECT_FALSE(state->frameVisible);
    EXPECT_EQ(state->shows, 1);
    EXPECT_TRUE(SdkJournal::Instance().Contains("Android.NativeAdsMaxManual.RegisterTitle(2)"));
}

}  // namespace
