#pragma once
// The Firebase SDK's start: the dependency check answers through a task.
#include <string>

#include "engine/sdk/Task.h"

namespace engine::sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

std::string Text(DependencyStatus status);
bool Parse(const std::string& name, DependencyStatus& out);

class FirebaseApp {
  public:
    static Task<DependencyStatus> CheckAndFixDependenciesAsync();
};

}  // namespace engine::sdk
