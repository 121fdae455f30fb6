#pragma once
// One catalogue entry of the remote list "Game_ID".
#include <string>

#include "engine/Json.h"

namespace game {

struct ToyData {
    std::string id;  // upper-case toy id
    int type = 0;
    int price = 0;
    int feature = 0;
    int tag = 0;  // 0 none, 1 new, 2 hot
};

inline void Read(engine::JsonIn& in, ToyData& t) {
    in.Field("id", t.id);
    in.Field("type", t.type);
    in.Field("price", t.price);
    in.Field("feature", t.feature);
    in.Field("tag", t.tag);
}

inline void Write(engine::JsonOut& out, const ToyData& t) {
    out.Field("id", t.id);
    out.Field("type", t.type);
    out.Field("price", t.price);
    out.Field("feature", t.feature);
    out.Field("tag", t.tag);
}

}  // namespace game
