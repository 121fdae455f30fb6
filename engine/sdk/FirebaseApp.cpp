/*
 * Converts DependencyStatus to and from its name through one table, and passes the dependency
 * check on to FirebaseSimulator.
 */
#include "engine/sdk/FirebaseApp.h"

#include <array>
#include <utility>

#include "engine/sdk/FirebaseSimulator.h"

namespace engine::sdk {

namespace {
// Text and Parse both search this table, so a new status needs a row here and a larger array size;
// without a row Text returns an empty string for it.
constexpr std::array<std::pair<DependencyStatus, const char*>, 8> kNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};
}  // namespace

std::string Text(DependencyStatus status) {
    for (auto& [s, n] : kNames)
        if (s == status) return n;
    return "";
}

// The match is exact, including case; on failure out keeps its old value.
bool Parse(const std::string& name, DependencyStatus& out) {
    for (auto& [s, n] : kNames)
        if (name == n) {
            out = s;
            return true;
        }
    return false;
}

Task<DependencyStatus> FirebaseApp::CheckAndFixDependenciesAsync() {
    return FirebaseSimulator::CheckDependencies();
}

}  // namespace engine::sdk
