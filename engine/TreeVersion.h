#pragma once
// Moves on with every change to which objects, components and children there are,
// their order, and which of them are active or enabled: a list made from the object
// tree (the UI's draw list) holds while it stays. Engine-internal.
#include <cstdint>

namespace engine::detail {

inline std::uint64_t treeVersion = 1;
inline void TreeChanged() { ++treeVersion; }

}  // namespace engine::detail
