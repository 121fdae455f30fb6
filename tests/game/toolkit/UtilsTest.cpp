/*
 * Checks the text, time and nonce helpers by value, with no scene or input. The scrambling tests
 * work in UTF-16 units, because the helper reads UTF-8, combines each unit with the key and writes
 * UTF-8 again. The clock test pins an epoch in the year 2000, and the formatting tests pin padding
 * and signs. The nonce tests cover the digest text and the alphabet of random strings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "game/toolkit/SaveFileKey.h"
#include "game/toolkit/Utf16.h"
#include "game/toolkit/Utils.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;

// Combining with the same key a second time cancels the first, so one function both scrambles and
// restores. Saved data depends on this holding for any mix of scripts in text and key.
TEST(UtilsXor, ScramblingTwiceGivesTheTextBack) {
    const std::string texts[] = {
        "",
        R"({"timeRewardDaily":0.0,"favouriteDatas":[{"idF":"BobaTea"}]})",
        "Ñandú, Café ☕, 骰子, 🎲🎯 and a pair split across the key: 😀😀😀😀😀😀",
        std::string("nul\0inside", 10),
    };
    // Besides the real key: a single unit, letters outside ASCII, and a surrogate pair followed by
    // a letter. The last two can turn a unit into a lone surrogate, so the result must survive
    // being written to UTF-8 and read back.
    const std::string keys[] = {std::string(kSaveFileKey), "k", "ключ", "🔑x"};
    for (const auto& key : keys)
        for (const auto& text : texts) {
            SCOPED_TRACE(key + " / " + text);
            const std::string once = Utils::XOROperator(text, key);
            // The number of units is kept, not the number of bytes. With the Cyrillic key the
            // text's first "{" (0x7B) meets U+043A and becomes U+0441, which takes two bytes
            // instead of one.
            EXPECT_EQ(Utf16::FromUtf8(once).size(), Utf16::FromUtf8(text).size());
            EXPECT_EQ(Utils::XOROperator(once, key), text);
        }
}

TEST(UtilsXor, KeyRestartsEveryElevenUnits) {
    const std::string key(kSaveFileKey);
    // 23 letters go twice through the 11 units of the key and one further, so units 11 and 22 must
    // both use key[0] again.
    const std::u16string text = u"ABCDEFGHIJKLMNOPQRSTUVW";
    const std::u16string out = Utf16::FromUtf8(Utils::XOROperator(Utf16::ToUtf8(text), key));
    // Stops here on a wrong length, since the loop indexes out by the positions of text.
    ASSERT_EQ(out.size(), text.size());
    for (size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(out[i], text[i] ^ static_cast<char16_t>(key[i % 11])) << i;
    // A character equal to its key character gives a NUL byte: one byte per character stays.
    EXPECT_EQ(Utils::XOROperator(key, key), std::string(11, '\0'));
}

TEST(UtilsXor, ASCIIKeyKeepsNonASCIITextValidUTF8) {
    // An ASCII key changes only the low 7 bits of a unit: surrogate pairs stay pairs, so no
    // three-byte surrogate form (0xED 0xA0..0xBF) appears in the file.
    const std::string once = Utils::XOROperator("Café☕XucXac🎲", kSaveFileKey);
    for (size_t i = 0; i + 1 < once.size(); ++i) {
        // 0xED also leads ordinary characters: followed by 0x80 to 0x9F it stands for U+D000 to
        // U+D7FF. The second byte therefore decides.
        if (static_cast<unsigned char>(once[i]) == 0xED) {
            EXPECT_LT(static_cast<unsigned char>(once[i + 1]), 0xA0);
        }
    }
}

TEST(UtilsXor, InvalidBytesBecomeReplacementCharacters) {
    // Bad input gives one U+FFFD per byte rather than per sequence: the cut-off two bytes give
    // two, the four from 0xF5 give four. The first literal is split because "b" is a hex digit and
    // would otherwise be read as part of the \xff escape.
    const std::pair<std::string, std::u16string> cases[] = {
        {"a\xff"
         "b",
         u"a\uFFFDb"},
        {"\xc3", u"\uFFFD"},  // cut short
        {"\xe2\x98", u"\uFFFD\uFFFD"},
        {"\xc0\xaf", u"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xf5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"ok\x80ok", u"ok\uFFFDok"},
        {"\xed\xa0\x80", u"\xD800"},  // a lone surrogate as written by ToUtf8
    };
    for (const auto& [bytes, units] : cases) {
        EXPECT_EQ(Utf16::FromUtf8(bytes), units);
        // Scrambling twice gives the text as read.
        EXPECT_EQ(Utils::XOROperator(Utils::XOROperator(bytes, kSaveFileKey), kSaveFileKey),
                  Utf16::ToUtf8(units));
    }
    EXPECT_EQ(Utils::XOROperator("text", ""), "text");
}

class UtilsClockTest : public testsupport::EngineTest {};

// Despite the function names, second 0 is midnight on 1 January 2000 and earlier times are
// negative. 27 December 2026 is 9857 days later: 9857 x 86400 + 43200 for noon = 851688000.
TEST_F(UtilsClockTest, TwoThousandEpochOfWallClockReadings) {
    EXPECT_EQ(Utils::ConvertToUnixTime({2000, 1, 1, 0, 0, 0, 0}), 0);
    EXPECT_EQ(Utils::ConvertToUnixTime({2026, 12, 27, 12, 0, 0, 0}), 851688000);
    EXPECT_EQ(Utils::ConvertToUnixTime({1999, 12, 31, 23, 59, 59, 0}), -1);
    EXPECT_EQ(Utils::ConvertFromUnixTime(851688000.5).ToString(), "2026-12-27 12:00:00");
    // The half second ends up in the millisecond field, which ToString leaves out.
    EXPECT_EQ(Utils::ConvertFromUnixTime(851688000.5).millisecond, 500);
    // Input with no matching date still yields one: NaN gives the epoch, and values out of range
    // stop at year 9999 or year 1.
    EXPECT_EQ(Utils::ConvertFromUnixTime(std::nan("")).ToString(), "2000-01-01 00:00:00");
    EXPECT_EQ(Utils::ConvertFromUnixTime(1e300).year, 9999);
    EXPECT_EQ(Utils::ConvertFromUnixTime(-std::numeric_limits<double>::infinity()).year, 1);
}

TEST(UtilsText, MinuteAndSecondTexts) {
    // The value is in minutes and the last pair of digits is always seconds, so 5 reads "05:00"
    // and the hour, unpadded, appears from 60 on. Division rounds towards zero and the sign stays
    // on each part: -125 is -2 hours and -5 minutes. The smallest int is included because it can't
    // be negated.
    const std::pair<int, const char*> minutes[] = {
        {0, "00:00"},        {5, "05:00"},
        {59, "59:00"},       {60, "1:00:00"},
        {125, "2:05:00"},    {-5, "-05:00"},
        {-125, "-2:-05:00"}, {std::numeric_limits<int>::min(), "-35791394:-08:00"}};
    for (auto [value, text] : minutes) EXPECT_EQ(Utils::FormatTime(value), text) << value;
    // Here the value is in seconds: 3725 = 3600 + 2 x 60 + 5. Negative values carry their sign in
    // each part that is not zero, as above.
    const std::pair<int, const char*> seconds[] = {{65, "01:05"},     {3599, "59:59"},
                                                   {3600, "1:00:00"}, {3725, "1:02:05"},
                                                   {-65, "-01:-05"},  {-3725, "-1:-02:-05"}};
    for (auto [value, text] : seconds) EXPECT_EQ(Utils::FormatTimeSecond(value), text) << value;
}

TEST(UtilsNonce, Sha256IsLowerCaseHex) {
    EXPECT_EQ(Utils::GenerateSHA256NonceFromRawNonce(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Utils::GenerateSHA256NonceFromRawNonce("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // UTF-8 bytes of the text: "é" is c3 a9.
    EXPECT_EQ(Utils::GenerateSHA256NonceFromRawNonce("\xc3\xa9"),
              Utils::GenerateSHA256NonceFromRawNonce("é"));
}

TEST(UtilsNonce, RandomStringUsesItsAlphabetOnly) {
    // 64 characters: ten digits, 25 capitals without W, 26 small letters and three signs.
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
    const std::string s = Utils::GenerateRandomString(2000);
    ASSERT_EQ(s.size(), 2000u);
    std::set<char> seen(s.begin(), s.end());
    for (char c : seen) EXPECT_NE(alphabet.find(c), std::string::npos) << c;
    EXPECT_EQ(seen.count('W'), 0u);
    // If the draws are even, one given character is missing from 2000 with a chance of about
    // (63/64)^2000, or 2 in 10^14, so falling to 60 or fewer points at the generator and not at
    // bad luck.
    EXPECT_GT(seen.size(), 60u);  // 2000 draws reach nearly all 64
    EXPECT_EQ(Utils::GenerateRandomString(1).size(), 1u);
    for (int bad : {0, -1}) {
        try {
            Utils::GenerateRandomString(bad);
            // Reached when nothing was thrown. An exception of another type is not caught here and
            // fails the test as well.
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Expected nonce to have positive length");
        }
    }
}
