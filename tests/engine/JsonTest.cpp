/*
 * Pins down the JSON layer: strict reading into records, writing in a fixed order, and parsing
 * that reports errors without throwing. Each record has a Read overload, and those that are
 * written also have a Write; they name the fields one by one, and nested records and lists go
 * through the same overloads. A read changes the target only if the whole text is accepted, and
 * keys that are missing keep the value the target already had. Error messages carry the path to
 * the offending value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"

using namespace engine;

namespace jsontest {

// The defaults are distinct and not zero, so a field that was wrongly reset or overwritten shows
// up when the whole record is compared.
struct Scalars {
    int32_t i = 11;
    uint32_t u = 12;
    uint8_t b8 = 13;
    int64_t l = 14;
    double d = 1.5;
    float f = 2.5f;
    bool flag = true;
    std::string s = "def";
    std::optional<int> opt = 9;
    std::vector<int> list = {1, 2};
    bool operator==(const Scalars&) const = default;
};

// The overloads sit in the namespace of their records, where argument-dependent lookup can find
// them from templates in the engine header.
void Read(JsonIn& in, Scalars& v) {
    in.Field("i", v.i);
    in.Field("u", v.u);
    in.Field("b8", v.b8);
    in.Field("l", v.l);
    in.Field("d", v.d);
    in.Field("f", v.f);
    in.Field("flag", v.flag);
    in.Field("s", v.s);
    in.Field("opt", v.opt);
    in.Field("list", v.list);
}

struct Favourite {
    std::string idF;
    bool operator==(const Favourite&) const = default;
};
void Read(JsonIn& in, Favourite& v) {
    in.Field("idF", v.idF);
}
// The order of the Field calls is the order of the keys in the text, so reordering them changes
// the output.
void Write(JsonOut& out, const Favourite& v) {
    out.Field("idF", v.idF);
}

struct Sound {
    float volume = 1;
    bool muted = false;
    bool operator==(const Sound&) const = default;
};
void Read(JsonIn& in, Sound& v) {
    in.Field("volume", v.volume);
    in.Field("muted", v.muted);
    // Runs after the fields are read, so it sees the final values. Both ends are allowed, and the
    // default of 1 passes when the key is missing. The message is reported as given, without a
    // path in front.
    if (v.volume < 0 || v.volume > 1) in.Fail("volume out of 0..1");
}
void Write(JsonOut& out, const Sound& v) {
    out.Field("volume", v.volume);
    out.Field("muted", v.muted);
}

struct Save {
    int countAds = 0;
    double AdsFullTimeStamp = 0;
    std::string name = "player";
    Sound sound;
    std::vector<Favourite> favouriteDatas;
    std::vector<std::vector<int>> grid;
    std::optional<bool> consent;
    bool operator==(const Save&) const = default;
};
void Read(JsonIn& in, Save& v) {
    in.Field("countAds", v.countAds);
    in.Field("AdsFullTimeStamp", v.AdsFullTimeStamp);
    in.Field("name", v.name);
    in.Field("sound", v.sound);
    in.Field("favouriteDatas", v.favouriteDatas);
    in.Field("grid", v.grid);
    in.Field("consent", v.consent);
}
void Write(JsonOut& out, const Save& v) {
    out.Field("countAds", v.countAds);
    out.Field("AdsFullTimeStamp", v.AdsFullTimeStamp);
    out.Field("name", v.name);
    out.Field("sound", v.sound);
    out.Field("favouriteDatas", v.favouriteDatas);
    out.Field("grid", v.grid);
    out.Field("consent", v.consent);
}

}  // namespace jsontest

using namespace jsontest;

TEST(Json, NumbersAndTypesAreCheckedNotConverted) {
    struct Case {
        const char* text;
        const char* error;  // empty: reads
    };
    // Limits are tried on both sides: 2147483647 reads into an int32 and 2147483648 fails. A
    // number written with a fraction is refused for an integer even when it is whole, as 3.0 is,
    // but a plain 3 reads into a double. Unknown keys are ignored.
    const Case cases[] = {
        {R"({"i": 2147483647, "l": -9223372036854775808})", ""},
        {R"({"i": -2147483648, "l": 9223372036854775807})", ""},
        {R"({"i": 3.5})", "i: expected an integer in int32 range, got 3.5"},
        {R"({"i": 3.0})", "i: expected an integer in int32 range, got 3.0"},
        {R"({"i": 1e20})", "i: expected an integer in int32 range, got 1e+20"},
        {R"({"i": 2147483648})", "i: expected an integer in int32 range, got 2147483648"},
        {R"({"i": -2147483649})", "i: expected an integer in int32 range, got -2147483649"},
        {R"({"i": "3"})", "i: expected an integer in int32 range, got a string"},
        {R"({"i": true})", "i: expected an integer in int32 range, got true"},
        {R"({"i": null})", "i: expected an integer in int32 range, got null"},
        {R"({"u": 4294967295})", ""},
        {R"({"u": -1})", "u: expected an integer in uint32 range, got -1"},
        {R"({"u": 4294967296})", "u: expected an integer in uint32 range, got 4294967296"},
        {R"({"b8": 255})", ""},
        {R"({"b8": 256})", "b8: expected an integer in uint8 range, got 256"},
        {R"({"l": 9223372036854775808})", "l: expected an integer in int64 range, got 9223372036854775808"},
        {R"({"d": 3, "f": -7})", ""},
        {R"({"d": 1e308, "f": 3.4e38})", ""},
        {R"({"f": 1e39})", "f: expected a number in float range, got 1e+39"},
        {R"({"f": -3.4028235e38})", ""},  // -FLT_MAX as printed
        {R"({"f": 3.4028236e38})", "f: expected a number in float range, got 3.4028236e+38"},
        {R"({"d": "1.5"})", "d: expected a number, got a string"},
        {R"({"d": false})", "d: expected a number, got false"},
        {R"({"flag": 1})", "flag: expected true or false, got 1"},
        {R"({"flag": "true"})", "flag: expected true or false, got a string"},
        {R"({"s": 5})", "s: expected a string, got 5"},
        {R"({"s": null})", "s: expected a string, got null"},
        {R"({"opt": null})", ""},
        {R"({"opt": 2.5})", "opt: expected an integer in int32 range, got 2.5"},
        {R"({"list": [3, 4.5]})", "list[1]: expected an integer in int32 range, got 4.5"},
        {R"({"list": {"0": 1}})", "list: expected a list, got an object"},
        {R"({"list": 1})", "list: expected a list, got 1"},
        {R"({"unknown": [1, "x"], "i": 5})", ""},
        {R"([1])", "expected an object, got a list"},
        {R"(7)", "expected an object, got 7"},
    };
    for (const auto& c : cases) {
        Scalars v;
        std::string error;
        bool ok = FromJsonText(c.text, v, &error);
        EXPECT_EQ(ok, *c.error == '\0') << c.text << " -> " << error;
        if (!ok) {
            EXPECT_EQ(error, c.error) << c.text;
            // For the list [3, 4.5] the 3 is fine and only the second element fails, yet v.list
            // must still be {1, 2}: no partly read result may reach the target.
            EXPECT_EQ(v, Scalars{}) << c.text;  // untouched on error
        }
    }
}

TEST(Json, MissingKeysKeepDefaultsAndPresentOnesAreExact) {
    Scalars v;
    // A null and a missing key differ: null empties opt, while leaving the key out would keep its
    // 9. Likewise an empty list replaces {1, 2}.
    ASSERT_TRUE(FromJsonText(R"({"i": -5, "d": 7, "f": 0.1, "opt": null, "list": []})", v));
    Scalars expected;
    expected.i = -5;
    expected.d = 7.0;
    expected.f = 0.1f;
    expected.opt.reset();
    expected.list.clear();
    EXPECT_EQ(v, expected);

    // Reads into the same v again, so values from the first text must survive wherever the second
    // one is silent.
    ASSERT_TRUE(FromJsonText(R"({"l": 9223372036854775807, "u": 4294967295})", v));
    EXPECT_EQ(v.l, INT64_MAX);
    EXPECT_EQ(v.u, UINT32_MAX);
    EXPECT_EQ(v.i, -5);  // not in this text: kept
}

TEST(Json, NestedRecordsAndListsRoundTripInFieldOrder) {
    Save save;
    save.countAds = 3;
    save.AdsFullTimeStamp = 1718000000.25;
    save.sound = {0.1f, true};
    save.favouriteDatas = {{"BobaTea"}, {"XucXac"}, {"MayEp"}};
    save.grid = {{1, 2}, {}, {3}};
    // An optional that holds false must be written as false, not as null, which stands for an
    // empty one.
    save.consent = false;

    const std::string text = ToJsonText(save);
    EXPECT_EQ(
        text,
        R"({"countAds":3,"AdsFullTimeStamp":1718000000.25,"name":"player","sound":{"volume":0.1,"muted":true},)"
        R"("favouriteDatas":[{"idF":"BobaTea"},{"idF":"XucXac"},{"idF":"MayEp"}],"grid":[[1,2],[],[3]],)"
        R"("consent":false})");
    Save back;
    std::string error;
    ASSERT_TRUE(FromJsonText(text, back, &error)) << error;
    EXPECT_EQ(back, save);

    // An empty optional is written as null and not left out. If the key were missing, reading into
    // other would keep its true, and the cleared state would be lost.
    Save none;
    none.consent.reset();
    EXPECT_NE(ToJsonText(none).find(R"("consent":null)"), std::string::npos);
    Save other;
    other.consent = true;
    ASSERT_TRUE(FromJsonText(ToJsonText(none), other));
    EXPECT_FALSE(other.consent.has_value());
}

TEST(Json, ErrorsInNestedRecordsNameTheirPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Paths join keys with dots and count list elements from 0, so favouriteDatas[1].idF is the
    // field of the second entry.
    const Case cases[] = {
        {R"({"favouriteDatas": [{"idF": "a"}, {"idF": 7}]})",
         "favouriteDatas[1].idF: expected a string, got 7"},
        {R"({"favouriteDatas": [{"idF": "a"}, "b"]})", "favouriteDatas[1]: expected an object, got a string"},
        {R"({"sound": {"volume": true}})", "sound.volume: expected a number, got true"},
        {R"({"sound": []})", "sound: expected an object, got a list"},
        {R"({"sound": {"volume": 2}})", "volume out of 0..1"},  // a record's own check
        {R"({"grid": [[1], [2, "x"]]})", "grid[1][1]: expected an integer in int32 range, got a string"},
        {R"({"consent": 0})", "consent: expected true or false, got 0"},
    };
    for (const auto& c : cases) {
        Save v;
        // Differs from the default of 0, so the check below notices a failed read that resets the
        // record as well as one that fills it in part.
        v.countAds = 5;
        std::string error;
        EXPECT_FALSE(FromJsonText(c.text, v, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(v.countAds, 5);
        EXPECT_TRUE(v.favouriteDatas.empty());
    }

    // Missing keys inside nested records keep the nested defaults.
    Save v;
    // The empty object still makes a list element, with the defaults of Favourite.
    ASSERT_TRUE(FromJsonText(R"({"sound": {"muted": true}, "favouriteDatas": [{}]})", v));
    EXPECT_EQ(v.sound, (Sound{1, true}));
    EXPECT_EQ(v.favouriteDatas, std::vector<Favourite>{Favourite{}});
}

TEST(Json, NumbersAreWrittenShortest) {
    // Each number gets the fewest digits that read back to the same value. Whole values keep a .0,
    // so they stay apart from integers, and the sign of -0.0 is kept.
    EXPECT_EQ(ToJsonText(std::vector<double>{2, 0.5, 0.1, 1e20, -0.0, 1.0 / 3}),
              "[2.0,0.5,0.1,1e+20,-0.0,0.3333333333333333]");
    // Digits are counted at float precision: a third needs 0.33333334 here but sixteen digits as a
    // double, and 0.1f is not widened to 0.10000000149.
    EXPECT_EQ(ToJsonText(std::vector<float>{0.1f, 16777216.0f, 1.0f / 3, 3.4028235e38f}),
              "[0.1,16777216.0,0.33333334,3.4028235e+38]");
    EXPECT_EQ(ToJsonText(std::vector<int64_t>{INT64_MIN, INT64_MAX}),
              "[-9223372036854775808,9223372036854775807]");
    EXPECT_EQ(ToJsonText(std::vector<uint64_t>{UINT64_MAX}), "[18446744073709551615]");
    std::vector<float> back;
    ASSERT_TRUE(FromJsonText("[0.1,0.33333334,3.4028235e+38]", back));
    EXPECT_EQ(back, (std::vector<float>{0.1f, 1.0f / 3, 3.4028235e38f}));
}

TEST(Json, ParseNeverThrows) {
    const char* bad[] = {"",           "{",        "{\"a\":}",         "[1,]", "tru",
                         "{\"a\":1}x", "\xff\xfe", "{\"a\":\"\xc3\"}", "NaN"};
    for (const char* text : bad) {
        // Starts with content, so that a failed parse which clears or replaces its output is
        // caught.
        Json out = Json::array({1});
        std::string error;
        EXPECT_FALSE(ParseJson(text, out, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        // The error text must not carry the JSON library's own exception prefix.
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
        EXPECT_EQ(out, Json::array({1}));  // untouched
    }
    // Very deep nesting has to end in a plain false and not exhaust the stack. A null error
    // pointer is allowed.
    EXPECT_FALSE(ParseJson(std::string(100000, '['), *std::make_unique<Json>(), nullptr));

    Json out;
    ASSERT_TRUE(ParseJson("\xEF\xBB\xBF{\"b\":1,\"a\":2}", out, nullptr));
    EXPECT_EQ(DumpJson(out), R"({"b":1,"a":2})");  // order kept, BOM skipped
    // The byte C3 opens a two-byte UTF-8 sequence, but a space follows. Dumping puts U+FFFD in its
    // place instead of throwing.
    EXPECT_EQ(DumpJson(Json("bad \xc3 utf8")), "\"bad \xEF\xBF\xBD utf8\"");
}
