#pragma once
// Moves on whenever a component is added to any object, so a cache over many
// objects' components (the physics worlds' "does anyone listen") looks again
// only then. Engine-internal.
#include <cstdint>

namespace engine::detail {

std::uint64_t ComponentsEpoch();

}  // namespace engine::detail
