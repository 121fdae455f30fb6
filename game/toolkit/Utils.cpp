/*
 * Stateless helpers in three groups. The clock functions shift by kEpoch2000 and leave calendar
 * work to DateTime and ToolHelper; the text functions split whole minutes or seconds with division
 * and remainder; the nonce functions use OpenSSL and throw when it reports failure, so no partial
 * result is returned.
 */
#include "game/toolkit/Utils.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cmath>
#include <stdexcept>

#include "game/toolkit/ToolHelper.h"

namespace game {

// Midnight at the start of 2000 gives 0, a day later 86400, and earlier times are negative.
double Utils::ConvertToUnixTime(const engine::DateTime& time) {
    return time.ToUnixSeconds() - kEpoch2000;
}

engine::DateTime Utils::ConvertFromUnixTime(double timeStamp) {
    // NaN must be replaced before the addition, as it would survive the sum.
    if (std::isnan(timeStamp)) timeStamp = 0;
    return ToolHelper::ConvertFromUnixTime(timeStamp + kEpoch2000);
}

int Utils::GetHours(float totalSeconds) {
    return ToolHelper::GetHours(totalSeconds);
}
int Utils::GetMinutes(float totalSeconds) {
    return ToolHelper::GetMinutes(totalSeconds);
}
int Utils::GetSeconds(float totalSeconds) {
    return ToolHelper::GetSeconds(totalSeconds);
}

std::string Utils::FormatTime(int timeMinute) {
    // 125 minutes give 2 and remainder 5, so "2:05:00"; 45 takes the short form, "45:00".
    if (timeMinute >= 60 || timeMinute <= -60)
        return std::to_string(timeMinute / 60) + ":" + ToolHelper::TwoDigits(timeMinute % 60) + ":00";
    return ToolHelper::TwoDigits(timeMinute) + ":00";
}

std::string Utils::FormatTimeSecond(int timeSecond) {
    // For 3725 the hours are 1, the remainder 125 holds 2 whole minutes, and 3725 % 60 leaves 5
    // seconds: "1:02:05".
    if (timeSecond >= 3600 || timeSecond <= -3600)
        return std::to_string(timeSecond / 3600) + ":" + ToolHelper::TwoDigits(timeSecond % 3600 / 60) + ":" +
               ToolHelper::TwoDigits(timeSecond % 60);
    return ToolHelper::TwoDigits(timeSecond / 60) + ":" + ToolHelper::TwoDigits(timeSecond % 60);
}

std::string Utils::GenerateSHA256NonceFromRawNonce(std::string_view rawNonce) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // EVP_Digest returns 1 on success and sets size to 32, so the text below is 64 characters
    // long.
    if (EVP_Digest(rawNonce.data(), rawNonce.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 digest failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        // High half first, with a digit even when it is zero: 0x0F becomes "0f".
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0xF]);
    }
    return hex;
}

std::string Utils::GenerateRandomString(int length) {
    if (length <= 0) throw std::invalid_argument("Expected nonce to have positive length");
    static constexpr char kCharset[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
    // The acceptance test b < 64 indexes straight into the alphabet, so its length must match; the
    // - 1 leaves out the terminating zero.
    static_assert(sizeof kCharset - 1 == 64);
    std::string result;
    result.reserve(static_cast<size_t>(length));
    // About a quarter of the bytes pass the test, roughly four per batch of 16, so several draws
    // are normal. Surplus bytes of the last batch are dropped.
    while (static_cast<int>(result.size()) < length) {
        unsigned char bytes[16];
        if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no secure random bytes");
        // Bytes of 64 and above are skipped so every character is equally likely.
        for (unsigned char b : bytes)
            if (static_cast<int>(result.size()) < length && b < 64) result.push_back(kCharset[b]);
    }
    return result;
}

}  // namespace game
