/*
 * Converts error codes and screen positions to their names and back. Each enumeration has one
 * table that serves both directions, so a name that Text finds there is accepted by Parse. The
 * lookups are linear scans, which suits tables this small.
 */
#include "engine/sdk/MaxSdkBase.h"

#include <array>
#include <utility>

namespace engine::sdk {

namespace {
using Code = MaxSdkBase::ErrorCode;
using Pos = MaxSdkBase::AdViewPosition;

// The size must match the entries: too small does not compile, and too large leaves a null name at
// the end that a lookup by name would compare with. A new code needs a row here and a higher
// count.
constexpr std::array<std::pair<Code, const char*>, 11> kCodes{{
    {Code::Unspecified, "Unspecified"},
    {Code::NoFill, "NoFill"},
    {Code::AdLoadFailed, "AdLoadFailed"},
    {Code::AdDisplayFailed, "AdDisplayFailed"},
    {Code::NetworkError, "NetworkError"},
    {Code::NetworkTimeout, "NetworkTimeout"},
    {Code::NoNetwork, "NoNetwork"},
    {Code::FullscreenAdAlreadyShowing, "FullscreenAdAlreadyShowing"},
    {Code::FullscreenAdNotReady, "FullscreenAdNotReady"},
    {Code::InvalidAdUnitId, "InvalidAdUnitId"},
    {Code::SdkNotInitialized, "SdkNotInitialized"},
}};

constexpr std::array<std::pair<Pos, const char*>, 9> kPositions{{
    {Pos::TopLeft, "TopLeft"},
    {Pos::TopCenter, "TopCenter"},
    {Pos::TopRight, "TopRight"},
    {Pos::Centered, "Centered"},
    {Pos::CenterLeft, "CenterLeft"},
    {Pos::CenterRight, "CenterRight"},
    {Pos::BottomLeft, "BottomLeft"},
    {Pos::BottomCenter, "BottomCenter"},
    {Pos::BottomRight, "BottomRight"},
}};

template <class E, std::size_t N>
std::string NameOf(const std::array<std::pair<E, const char*>, N>& table, E value) {
    for (auto& [v, n] : table)
        if (v == value) return n;
    // A value without a row prints as its number, for example 7 for a code cast from 7. Such text
    // does not parse back.
    return std::to_string(static_cast<int>(value));
}

// The match is exact and case-sensitive. On failure out keeps its old value, so a caller can
// preset a default.
template <class E, std::size_t N>
bool ValueOf(const std::array<std::pair<E, const char*>, N>& table, const std::string& name, E& out) {
    for (auto& [v, n] : table)
        if (name == n) {
            out = v;
            return true;
        }
    return false;
}
}  // namespace

std::string Text(MaxSdkBase::ErrorCode code) {
    return NameOf(kCodes, code);
}
std::string Text(MaxSdkBase::AdViewPosition position) {
    return NameOf(kPositions, position);
}
bool Parse(const std::string& name, MaxSdkBase::ErrorCode& out) {
    return ValueOf(kCodes, name, out);
}
bool Parse(const std::string& name, MaxSdkBase::AdViewPosition& out) {
    return ValueOf(kPositions, name, out);
}

}  // namespace engine::sdk
