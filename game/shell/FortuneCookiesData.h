#pragma once
// One fortune-cookie message of the remote list "Fortune_Cookies".
#include <string>

#include "engine/Json.h"

namespace game {

struct FortuneCookiesData {
    int id = 0;
    std::string message;
};

inline void Read(engine::JsonIn& in, FortuneCookiesData& f) {
    in.Field("id", f.id);
    in.Field("message", f.message);
}

inline void Write(engine::JsonOut& out, const FortuneCookiesData& f) {
    out.Field("id", f.id);
    out.Field("message", f.message);
}

}  // namespace game
