#pragma once
// A key whose handlers the scene binds to its TouchableV2: press sinks the cap with a
// click and a pulse and types the letter, release springs it back with a click and a
// relax tick.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/AnimationCurve.h"
#include "game/toolkit/ToccoV2.h"

namespace game {

class KeyBoard;

class KeyBoardButton : public engine::Component {
public:
    static constexpr int kPressChannel = 1;
    static constexpr int kReleaseChannel = 0;

    std::string lettera;  // "return", "delete" or a letter
    engine::Ref<KeyBoard> keyBoard;
    engine::Ref<engine::GameObject> pulsante;  // the cap that moves
    float velocitaPressione = 0.1f;
    engine::AnimationCurve curvaPressione;
    float velocitaLascia = 0;
    engine::AnimationCurve curvaLascia;
    float randomPitch = 0.15f;
    std::vector<std::shared_ptr<engine::AudioClip>> suonoPremuto;
    std::vector<std::shared_ptr<engine::AudioClip>> suonoLasciato;
    bool isPressing = false;  // a press travel is running
    float posY = 0;           // the cap's resting local y
    float posYY = 0;          // the cap's pressed local y

    void Start() override;
    void Premi(const ToccoV2& tocco);
    void Lascia(const ToccoV2& tocco);
};

}  // namespace game
