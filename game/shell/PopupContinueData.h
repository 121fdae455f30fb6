#pragma once
// A toy's continue-popup quotas, from the remote list "Optimize": seconds or turns
// before the first popup of a visit, and before each later one.
#include <string>
#include <utility>

#include "engine/Json.h"

namespace game {

struct PopupContinueData {
    PopupContinueData() = default;
    PopupContinueData(std::string ID_Game, int Quota_Before, int Quota_After)
        : ID_Game(std::move(ID_Game)), Quota_Before(Quota_Before), Quota_After(Quota_After) {}

    std::string ID_Game;
    int Quota_Before = 0;
    int Quota_After = 0;

    bool operator==(const PopupContinueData&) const = default;
};

inline void Read(engine::JsonIn& in, PopupContinueData& p) {
    in.Field("ID_Game", p.ID_Game);
    in.Field("Quota_Before", p.Quota_Before);
    in.Field("Quota_After", p.Quota_After);
}

inline void Write(engine::JsonOut& out, const PopupContinueData& p) {
    out.Field("ID_Game", p.ID_Game);
    out.Field("Quota_Before", p.Quota_Before);
    out.Field("Quota_After", p.Quota_After);
}

}  // namespace game
