/*
 * Checks the simulated application services: reachability, opening links, the device id and
 * quitting. Each test gets a temporary folder of its own, which holds the route table and the
 * stored device id. Reachability comes from a setting unless the real check is on, and then from
 * the route table file with a short cache, so tests must advance time before a rewritten file
 * counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/sdk/Application.h"
#include "engine/sdk/ApplicationSimulator.h"
#include "engine/sdk/SystemInfo.h"

using namespace engine::sdk;
namespace fs = std::filesystem;

namespace {

class ApplicationTest : public sdktest::SdkFixture {
  protected:
    void SetUp() override {
        SdkFixture::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder is named after the test, so tests do not share files. It is removed before it
        // is created, in case an interrupted run left one behind.
        dir = fs::temp_directory_path() / (std::string("toybox-sdk-") + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        SdkFixture::TearDown();
    }
    // Replaces the route table with a header and the given rows, then points the simulator at it
    // and turns the real check on. The temporary stream closes at the end of its statement, so the
    // file is complete before it can be read.
    void WriteRoutes(const std::string& rows) {
        std::ofstream(dir / "route") << "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
                                     << rows;
        ApplicationSimulator::Settings().routeTable = (dir / "route").string();
        ApplicationSimulator::Settings().realReachabilityCheck = true;
    }
    fs::path dir;
};

TEST_F(ApplicationTest, ReachabilityComesFromTheSettingsByDefault) {
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    ApplicationSimulator::Settings().reachability = NetworkReachability::NotReachable;
    ApplicationSimulator::Settings().routeTable = (dir / "missing").string();  // never read
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);
}

TEST_F(ApplicationTest, RealCheckReadsTheRouteTableAtMostOnceASecond) {
    WriteRoutes("lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n");
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);  // loopback only
    WriteRoutes(
        "eth0\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\neth0\t00000000\t0100A8C0\t0003\t0\t0\t0\t00000000"
        "\n");
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);  // cached
    // Just over the one-second cache, so the next query reads the file again.
    Run(1.1);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    // The same destination and gateway as the default route that counted as reachable; the flags
    // change from 0003 to 0002, and that is enough to make it unusable.
    WriteRoutes("eth0\t00000000\t0100A8C0\t0002\t0\t0\t0\t00000000\n");  // default route down
    Run(1.1);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);
}

// Scheme matching ignores case, so HTTP passes. The file and javascript schemes are refused, as
// are web links containing a space or a line break.
TEST_F(ApplicationTest, OnlyWebAndStoreLinksReachTheOpener) {
    std::vector<std::string> opened;
    ApplicationSimulator::SetUrlOpener([&](const std::string& u) { opened.push_back(u); });
    const std::string store = "market://details?id=" + Application::Identifier();
    for (const std::string& url :
         {store, std::string("https://example.com/privacy"), std::string("HTTP://example.com"),
          std::string("file:///etc/passwd"), std::string("javascript:alert(1)"),
          std::string("https://x.com/a b"), std::string("http://x.com/\n")})
        Application::OpenURL(url);
    EXPECT_EQ(opened, (std::vector<std::string>{store, "https://example.com/privacy", "HTTP://example.com"}));
    // The simulator records all seven requests, including the four that the opener never receives.
    EXPECT_EQ(ApplicationSimulator::OpenedUrls().size(), 7u);
    EXPECT_EQ(store, "market://details?id=com.example.toybox");
}

TEST_F(ApplicationTest, DeviceIdIsStableAcrossRunsInTheDataFolder) {
    ApplicationSimulator::SetDataFolder(dir.string());
    const std::string id = SystemInfo::DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(SystemInfo::DeviceUniqueIdentifier(), id);
    Simulators::ResetAll();  // a new run
    // The reset stands for a new process, so the folder must be set again. The equal id can then
    // only come from what was stored there.
    ApplicationSimulator::SetDataFolder(dir.string());
    EXPECT_EQ(SystemInfo::DeviceUniqueIdentifier(), id);
    // A damaged file is replaced by a new id.
    std::ofstream(dir / "device-id") << "garbage";
    Simulators::ResetAll();
    ApplicationSimulator::SetDataFolder(dir.string());
    const std::string fresh = SystemInfo::DeviceUniqueIdentifier();
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, "garbage");
    // The settings may fix it.
    ApplicationSimulator::Settings().deviceUniqueIdentifier = "fixed";
    // The setting wins at once, even though an id was already handed out and no reset took place.
    EXPECT_EQ(SystemInfo::DeviceUniqueIdentifier(), "fixed");
}

// Quit only raises a flag that the host can poll; control returns to the caller.
TEST_F(ApplicationTest, QuitIsRequestedNotImmediate) {
    EXPECT_FALSE(ApplicationSimulator::QuitRequested());
    Application::Quit();
    EXPECT_TRUE(ApplicationSimulator::QuitRequested());
    EXPECT_EQ(Application::Version(), "1.0.0");
}

}  // namespace
