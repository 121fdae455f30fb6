#pragma once
// One test device of the remote list "deviceid_test_adsmaxdebug" (kept, not read).
#include <string>

#include "engine/Json.h"

namespace game {

struct DeviceidTestAdsmaxdebug {
    std::string id;
};

inline void Read(engine::JsonIn& in, DeviceidTestAdsmaxdebug& d) {
    in.Field("id", d.id);
}
inline void Write(engine::JsonOut& out, const DeviceidTestAdsmaxdebug& d) {
    out.Field("id", d.id);
}

}  // namespace game
