/*
 * Pins down the results of ToolHelper's static helpers: number and time texts, saturating
 * conversions, copies, wall-clock arithmetic, transform utilities and a small web read. Number and
 * list cases are plain calls with no engine. Clock and transform cases use EngineTest, whose wall
 * clock stands at noon on 2026-12-27 unless a test sets it, and web cases talk to a loopback
 * server created for each exchange. Many cases feed NaN, infinities or extreme integers, since the
 * helpers must return a defined value for them instead of overflowing.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "game/toolkit/GameData.h"
#include "game/toolkit/ToolHelper.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"

using namespace engine;
using namespace game;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
}  // namespace

TEST(ToolHelperNumbers, MagnitudeSuffixes) {
    const auto& s = ToolHelper::TextFormat();
    // One blank, K, M, B and T make 5 entries, a to z bring the total to 31, and aa to az to 57.
    // The index is the power of 1000, so the order of the table is part of the number format.
    ASSERT_EQ(s.size(), 57u);
    EXPECT_EQ(s[0], " ");
    EXPECT_EQ(s[1], " K");
    EXPECT_EQ(s[4], " T");
    EXPECT_EQ(s[5], " a");
    EXPECT_EQ(s[30], " z");
    EXPECT_EQ(s[31], " aa");
    EXPECT_EQ(s[56], " az");
}

// Below 1000 the fraction is cut off, and -0.5 gives 0 without a minus sign. From 1000 on the
// number is divided by 1000 per suffix and shows two decimals unless it is whole. The suffix is
// chosen before rounding, so 999999 becomes 1000 K and not 1 M. The last suffix, az, stands for
// 1000^56 = 1e168: 1e170 is 100 az, while 1e171 has no entry and gives an empty text. Large
// negatives get no suffix.
TEST(ToolHelperNumbers, FormatDouble) {
    const std::pair<double, const char*> cases[] = {
        {999.9, "999"},     {-5.7, "-5"},       {-0.5, "0"},
        {1000, "1 K"},      {12000, "12 K"},    {12500, "12.50 K"},
        {999999, "1000 K"}, {2.5e6, "2.50 M"},  {1.5e15, "1.50 a"},
        {1e170, "100 az"},  {1e171, ""},        {-1e30, "-1000000000000000019884624838656"},
        {kNaN, "NaN"},      {kInf, "Infinity"}, {-kInf, "-Infinity"},
    };
    for (auto [n, text] : cases) EXPECT_EQ(ToolHelper::FormatDouble(n), text) << n;
}

TEST(ToolHelperNumbers, FormatDouble2SendsNegativesAndTinyNumbersOn) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},     {0.5, "0"},    {42.9, "42"},  {999.9, "999"},     {0.001, "0"},
        {-5.7, "-5"}, {5000, "5 K"}, {kNaN, "NaN"}, {kInf, "Infinity"},
    };
    for (auto [n, text] : cases) EXPECT_EQ(ToolHelper::FormatDouble2(n), text) << n;
}

TEST(ToolHelperNumbers, FormatFloatLongAndMultiplier) {
    // Up to two decimals with trailing zeros dropped; a value that rounds to zero loses its minus
    // sign.
    const std::pair<double, const char*> floats[] = {{1.5, "1.5"},   {2, "2"},      {1.234, "1.23"},
                                                     {-1.5, "-1.5"}, {-0.001, "0"}, {kNaN, "NaN"}};
    for (auto [n, text] : floats) EXPECT_EQ(ToolHelper::FormatFloat(n), text) << n;

    // Unlike FormatDouble, this keeps both decimals on whole results and turns to exponent form at
    // 1e15, past the T range. One below that limit still takes T and rounds up to 1000.00 T.
    // Negatives come out as plain digits.
    const std::pair<long long, const char*> longs[] = {
        {999, "999"},
        {-5000, "-5000"},
        {1500, "1.50 K"},
        {2000000, "2.00 M"},
        {3000000000, "3.00 B"},
        {999999999999999, "1000.00 T"},
        {1000000000000000, "1.00e15"},
        {std::numeric_limits<long long>::max(), "9.22e18"},
    };
    for (auto [n, text] : longs) EXPECT_EQ(ToolHelper::FormatLong(n), text) << n;

    // Two decimals appear even below 1000, and the switch to exponent form again comes at 1e15.
    const std::pair<double, const char*> multipliers[] = {{1.5, "1.50"},    {1500, "1.50 K"},
                                                          {2e12, "2.00 T"}, {1e15, "1.00e15"},
                                                          {kNaN, "NaN"},    {-kInf, "-Infinity"}};
    for (auto [n, text] : multipliers) EXPECT_EQ(ToolHelper::FormatMultiplier(n), text) << n;
}

TEST(ToolHelperTime, TimeTexts) {
    // 3725 = 1 * 3600 + 2 * 60 + 5. Passing true as the second argument leaves out the hours, as
    // the 65-second cases show.
    EXPECT_EQ(ToolHelper::GetTextTime(3725, false), "01:02:05");
    EXPECT_EQ(ToolHelper::GetTextTime(65, true), "01:05");
    EXPECT_EQ(ToolHelper::GetTextTime(65, false), "00:01:05");
    EXPECT_EQ(ToolHelper::GetTextTime(3600, false), "01:00:00");
    EXPECT_EQ(ToolHelper::GetTextTime(13 * 3600, false), "13:00:00");
    EXPECT_EQ(ToolHelper::GetTextTime(25 * 3600, false), "01:00:00");  // whole days are not shown
    // The large form keeps counting hours past a day, where GetTextTime starts again from 0.
    EXPECT_EQ(ToolHelper::GetTextTimeLarge(25 * 3600, false), "25:00:00");
    EXPECT_EQ(ToolHelper::GetTextTimeLarge(65, true), "01:05");
    // For these inputs the test asks for some text and no crash; the exact text is fixed for NaN
    // alone, just below.
    for (double bad : {kNaN, kInf, -kInf, 1e300}) {
        EXPECT_FALSE(ToolHelper::GetTextTime(bad, false).empty());
        EXPECT_FALSE(ToolHelper::GetTextTimeLarge(bad, false).empty());
    }
    EXPECT_EQ(ToolHelper::GetTextTime(kNaN, false), "00:00:00");
}

TEST(ToolHelperTime, PartsAndIntegerConversionsNeverOverflow) {
    struct Case {
        float seconds;
        int hours, minutes, secs;
    };
    // Each part is cut toward zero and keeps the sign, so -3725 splits into -1, -2 and -5. NaN
    // gives zeros, and an infinity saturates the hours while minutes and seconds become 0.
    const Case cases[] = {
        {3725.f, 1, 2, 5},
        {-3725.f, -1, -2, -5},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0},
        {std::numeric_limits<float>::infinity(), kIntMax, 0, 0},
        {-std::numeric_limits<float>::infinity(), kIntMin, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(ToolHelper::GetHours(c.seconds), c.hours);
        EXPECT_EQ(ToolHelper::GetMinutes(c.seconds), c.minutes);
        EXPECT_EQ(ToolHelper::GetSeconds(c.seconds), c.secs);
    }
    // A finite float can overflow too: 3e38 / 3600 is about 8e34 hours, far beyond an int.
    EXPECT_EQ(ToolHelper::GetHours(3e38f), kIntMax);
    EXPECT_EQ(ToolHelper::GetHours(-3e38f), kIntMin);
    EXPECT_EQ(ToolHelper::TruncateToInt(-2.9), -2);
    // The fraction goes first, so this value lands exactly on the int limit, as the next one does
    // on the lower limit.
    EXPECT_EQ(ToolHelper::TruncateToInt(2147483647.5), kIntMax);
    EXPECT_EQ(ToolHelper::TruncateToInt(-2147483648.9), kIntMin);
    // 9.3e18 is just above the long long maximum of about 9.22e18, so it saturates.
    EXPECT_EQ(ToolHelper::TruncateToLong(9.3e18), std::numeric_limits<long long>::max());
    EXPECT_EQ(ToolHelper::TruncateToLong(-kInf), std::numeric_limits<long long>::min());
    EXPECT_EQ(ToolHelper::TruncateToLong(kNaN), 0);
}

TEST(ToolHelperLists, IndicesOfTheSmallest) {
    // Ties are all reported, in ascending index order; an empty list gives an empty result.
    EXPECT_EQ(ToolHelper::GetIndexOfSmallestNumber({3, 1, 2, 1}), (std::vector<int>{1, 3}));
    EXPECT_EQ(ToolHelper::GetIndexOfSmallestNumber({5}), (std::vector<int>{0}));
    EXPECT_TRUE(ToolHelper::GetIndexOfSmallestNumber({}).empty());
}

TEST(ToolHelperLists, DeepCopies) {
    GameData original;
    original.countAds = 4;
    original.favouriteDatas = {FavouriteData("BIA"), FavouriteData("Slot")};
    auto copy = ToolHelper::Clone(&original);
    ASSERT_TRUE(copy);
    // Changing the source after cloning shows that the nested list was copied and not shared.
    original.favouriteDatas[0].idF = "changed";
    EXPECT_EQ(copy->countAds, 4);
    EXPECT_EQ(copy->TimeStamp, original.TimeStamp);
    EXPECT_EQ(copy->favouriteDatas[0].idF, "BIA");
    auto json = ToolHelper::CloneJson(&original.favouriteDatas);
    ASSERT_TRUE(json);
    // This copy was taken after the change above, so it equals the list as it now stands.
    EXPECT_EQ(*json, original.favouriteDatas);

    // A null source yields an empty result, not an exception.
    EXPECT_FALSE(ToolHelper::Clone<GameData>(nullptr));
    EXPECT_FALSE(ToolHelper::CloneJson<GameData>(nullptr));
    // A local type holding a raw pointer stands in for one that can't be serialized.
    struct Handle {
        int* p = nullptr;
    };
    Handle h;
    try {
        ToolHelper::Clone(&h);
        // Reached only if Clone did not throw.
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The type must be serializable. (Parameter 'source')");
    }
}

class ToolHelperClockTest : public testsupport::EngineTest {};

TEST_F(ToolHelperClockTest, NineteenSeventyEpoch) {
    EXPECT_EQ(ToolHelper::ConvertToUnixTimeNow(), 1798372800.0);  // 2026-12-27 12:00:00
    EXPECT_EQ(ToolHelper::ConvertToUnixTime({1970, 1, 2, 0, 0, 0, 0}), 86400);
    EXPECT_EQ(ToolHelper::ConvertFromUnixTime(1798372800.0).ToString(), "2026-12-27 12:00:00");
    // Out-of-range times settle on a valid date: NaN on the epoch, and the infinite or huge ones
    // on the ends of the years 1 to 9999.
    EXPECT_EQ(ToolHelper::ConvertFromUnixTime(kNaN).ToString(), "1970-01-01 00:00:00");
    EXPECT_EQ(ToolHelper::ConvertFromUnixTime(kInf).ToString(), "9999-12-31 23:59:59");
    EXPECT_EQ(ToolHelper::ConvertFromUnixTime(-1e300).ToString(), "0001-01-01 00:00:00");
    // This overload counts milliseconds: 1500 is 1 s and 500 ms. ToString doesn't print the
    // milliseconds, hence the separate check.
    const DateTime ms = ToolHelper::UnixTimeStampSeverToDateTime(1500);
    EXPECT_EQ(ms.ToString(), "1970-01-01 00:00:01");
    EXPECT_EQ(ms.millisecond, 500);
    EXPECT_EQ(ToolHelper::UnixTimeStampSeverToDateTime(std::numeric_limits<long long>::max()).year, 9999);
}

// Year, month and day are each held against today's, and one smaller field is enough. 2025-12-30
// counts through its year although its day, 30, is above 27.
TEST_F(ToolHelperClockTest, PassedDayComparesEachFieldAlone) {
    // Today is 2026-12-27.
    const std::pair<DateTime, bool> cases[] = {
        {{2025, 12, 30, 0, 0, 0, 0}, true},   // last year
        {{2026, 12, 26, 23, 0, 0, 0}, true},  // yesterday
        {{2026, 12, 27, 0, 0, 0, 0}, false},  // today
        {{2026, 12, 28, 0, 0, 0, 0}, false},  // tomorrow
        {{2027, 1, 28, 0, 0, 0, 0}, true},    // a smaller month next year also counts
    };
    for (const auto& [date, passed] : cases)
        EXPECT_EQ(ToolHelper::IsPassNextDay(date), passed) << date.ToString();
}

TEST_F(ToolHelperClockTest, SecondsLeftUntilATimeOfDay) {
    WallClock::SetManual({2026, 12, 27, 10, 30, 0, 0});
    EXPECT_EQ(ToolHelper::GetSecondsLeft(11, 0, 0), 1800);
    // The current time itself gives 0, not a full day.
    EXPECT_EQ(ToolHelper::GetSecondsLeft(10, 30, 0), 0);
    // 9:00 has passed, so the count runs to tomorrow: 24 h - 1.5 h = 22.5 h = 81000 s.
    EXPECT_EQ(ToolHelper::GetSecondsLeft(9, 0, 0), 81000);
    EXPECT_EQ(ToolHelper::GetSecondsLeft(10, 15, 0), 85500);  // earlier within the same hour: tomorrow
    // Hours turned into seconds would overflow an int here; the result stops at the largest int.
    EXPECT_EQ(ToolHelper::GetSecondsLeft(kIntMax, kIntMax, kIntMax), kIntMax);
}

TEST_F(ToolHelperClockTest, SetRectTransformCopiesTheRectangle) {
    auto* parent = RectTransform::Create("Parent");
    parent->SetSizeDelta({1000, 800});
    auto* target = RectTransform::Create("Target", parent);
    target->SetAnchors({0.2f, 0.1f}, {0.6f, 0.9f});
    target->SetPivot({0, 1});
    target->SetSizeDelta({30, -40});
    target->SetAnchoredPosition({12, -7});
    target->transform()->localScale = {1.5f, 0.5f, 1};
    // Both rectangles share a parent, so equal anchors, size and position mean the same place on
    // screen. The starting size and position differ from the target's, so values that weren't
    // copied would show.
    auto* rect = RectTransform::Create("Rect", parent);
    rect->SetSizeDelta({300, 300});
    rect->SetAnchoredPosition({-100, 50});
    ToolHelper::SetRectTransform(rect, target);
    EXPECT_EQ(rect->anchorMin(), target->anchorMin());
    EXPECT_EQ(rect->anchorMax(), target->anchorMax());
    EXPECT_EQ(rect->pivot(), target->pivot());
    EXPECT_NEAR(rect->sizeDelta().x, 30, 1e-3);
    EXPECT_NEAR(rect->sizeDelta().y, -40, 1e-3);
    EXPECT_NEAR(rect->anchoredPosition().x, 12, 1e-3);
    EXPECT_NEAR(rect->anchoredPosition().y, -7, 1e-3);
    EXPECT_EQ(rect->transform()->localScale, target->transform()->localScale);
    ToolHelper::SetRectTransform(rect, nullptr);  // nothing to copy
    ToolHelper::SetRectTransform(nullptr, target);
    // A null on either side must be a silent no-op, without a logged error.
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ToolHelperClockTest, TransformUtilities) {
    auto* go = GameObject::Create("Item");
    go->transform()->localPosition = {1, 2, 3};
    go->transform()->localScale = {2, 2, 2};
    go->SetActive(false);
    // Besides resetting local position and scale, this switches the object on, which is why it was
    // switched off above.
    ToolHelper::SetDefaultTransform(go->transform());
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform()->localPosition, kZero3);
    EXPECT_EQ(go->transform()->localScale, kOne3);

    // Real time: a stopped game clock doesn't hold it back.
    Time::timeScale = 0;
    ToolHelper::DelaySetActive(go, false, 0.5f);
    auto* dying = GameObject::Create("Dying");
    ToolHelper::DelaySetActive(dying, false, 0.25f);
    // The object goes away before its 0.25 s delay is over; the pending call must then do nothing
    // and log no error.
    Destroy(dying);
    // The two steps stand on either side of the 0.5 s delay, at 0.4 s and 0.6 s.
    StepSeconds(0.4);
    EXPECT_TRUE(go->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(ErrorCount(), 0);
}

// The loopback server is reached directly even where a proxy is configured.
class ToolHelperWeb : public ::testing::Test {
  protected:
    void SetUp() override { ::setenv("no_proxy", "127.0.0.1", 1); }
};

TEST_F(ToolHelperWeb, ReadsOneBlockOfEightyCharacters) {
    using testsupport::LoopbackHttpServer;
    {
        LoopbackHttpServer server(LoopbackHttpServer::Response(200, "héllo"));
        // The block is counted in characters, not bytes: five letters plus 75 NULs make 80,
        // although é takes two bytes in UTF-8. Callers that compare the text have to allow for the
        // NUL padding.
        EXPECT_EQ(ToolHelper::GetHtmlFromUri(server.Url()), "héllo" + std::string(75, '\0'));
    }
    {
        std::string body;
        for (int i = 0; i < 200; ++i) body += static_cast<char>('a' + i % 26);
        // 298 is the highest status accepted here; 299 is refused further down.
        LoopbackHttpServer server(LoopbackHttpServer::Response(298, body));
        EXPECT_EQ(ToolHelper::GetHtmlFromUri(server.Url("/page?x=1")), body.substr(0, 80));
    }
    {
        std::string big(100000, 'x');
        LoopbackHttpServer server(LoopbackHttpServer::Response(200, big));
        // A body far larger than the block still yields just its first 80 characters.
        EXPECT_EQ(ToolHelper::GetHtmlFromUri(server.Url()), big.substr(0, 80));
    }
    for (int status : {299, 404, 500}) {
        LoopbackHttpServer server(LoopbackHttpServer::Response(status, "error page"));
        EXPECT_EQ(ToolHelper::GetHtmlFromUri(server.Url()), "") << status;
        // One request shows that the server was really asked and that an error status isn't
        // retried.
        EXPECT_EQ(server.requests(), 1);
    }
}

TEST_F(ToolHelperWeb, OnlyHttpAndHttps) {
    using testsupport::LoopbackHttpServer;
    LoopbackHttpServer server(LoopbackHttpServer::Response(200, "x"));
    const std::string port = std::to_string(server.port());
    EXPECT_EQ(ToolHelper::GetHtmlFromUri("file:///etc/hostname"), "");
    EXPECT_EQ(ToolHelper::GetHtmlFromUri("ftp://127.0.0.1:" + port + "/"), "");
    EXPECT_EQ(ToolHelper::GetHtmlFromUri("not a web address"), "");
    // Refused addresses must not reach the server at all. This check has to stand before the
    // redirect below, which does send it a request.
    EXPECT_EQ(server.requests(), 0);
    // Redirects are followed, but only to http or https.
    auto redirectTo = [](const std::string& to) {
        return "HTTP/1.1 302 Found\r\nLocation: " + to + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    };
    LoopbackHttpServer toServer(redirectTo(server.Url()));
    EXPECT_EQ(ToolHelper::GetHtmlFromUri(toServer.Url()), "x" + std::string(79, '\0'));
    LoopbackHttpServer toFile(redirectTo("file:///etc/hostname"));
    // The scheme rule also holds for the redirect target, so a web address can't lead to a local
    // file.
    EXPECT_EQ(ToolHelper::GetHtmlFromUri(toFile.Url()), "");
}
