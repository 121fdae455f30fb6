#pragma once
// A toy's relax-gauge gain per push, from the remote list "Relax".
#include <string>
#include <utility>

#include "engine/Json.h"

namespace game {

struct ProcessRelaxData {
    ProcessRelaxData() = default;
    ProcessRelaxData(std::string ID, int Score) : ID(std::move(ID)), Score(Score) {}

    std::string ID;
    int Score = 0;

    bool operator==(const ProcessRelaxData&) const = default;
};

inline void Read(engine::JsonIn& in, ProcessRelaxData& p) {
    in.Field("ID", p.ID);
    in.Field("Score", p.Score);
}

inline void Write(engine::JsonOut& out, const ProcessRelaxData& p) {
    out.Field("ID", p.ID);
    out.Field("Score", p.Score);
}

}  // namespace game
