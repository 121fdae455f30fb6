#pragma once
// A toy's item-offer numbers, from the remote list "ModelOfferData": seconds or
// actions of play per offer, and seconds of cool-down between offers.
#include <string>
#include <utility>

#include "engine/Json.h"

namespace game {

struct ModelOfferData {
    ModelOfferData() = default;
    ModelOfferData(std::string ID_Game, int Quota_Model, int Cooldown)
        : ID_Game(std::move(ID_Game)), Quota_Model(Quota_Model), Cooldown(Cooldown) {}

    std::string ID_Game;
    int Quota_Model = 0;
    int Cooldown = 0;

    bool operator==(const ModelOfferData&) const = default;
};

inline void Read(engine::JsonIn& in, ModelOfferData& m) {
    in.Field("ID_Game", m.ID_Game);
    in.Field("Quota_Model", m.Quota_Model);
    in.Field("Cooldown", m.Cooldown);
}

inline void Write(engine::JsonOut& out, const ModelOfferData& m) {
    out.Field("ID_Game", m.ID_Game);
    out.Field("Quota_Model", m.Quota_Model);
    out.Field("Cooldown", m.Cooldown);
}

}  // namespace game
