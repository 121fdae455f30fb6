#pragma once
// Soap cutting: each turn is a fresh copy of the knife and the soap bar; the reset
// button throws them away, makes new ones and counts a turn for the continue popup.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

class CutSoapController : public engine::Component {
public:
    engine::Ref<engine::GameObject> Knife;
    engine::Ref<engine::GameObject> Soap;
    std::vector<engine::Ref<engine::GameObject>> objAddDeletes;

    void OnEnable() override;

    void ResetGame(bool isInit);
};

}  // namespace game
