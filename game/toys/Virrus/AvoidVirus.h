#pragma once
// The virus dodge controller: a virus appears at a random spot every 1.5 s (the first
// after 2 s) and the score counts them; after a contact the next spawn step shows the
// restart button and the game-over text instead, and the restart clears the field.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/UIText.h"

namespace game {

class PlayerVirusController;

class AvoidVirus : public engine::Component {
public:
    static constexpr float kSpawnY = -16.5f;

    engine::Ref<engine::GameObject> virus;  // template, carrying VirussMove
    float spawnDelay = 2;
    float spawnInterval = 1.5f;
    engine::Ref<PlayerVirusController> playerController;
    int score = 0;
    std::vector<engine::Ref<engine::GameObject>> viruss;
    engine::Ref<engine::GameObject> buttonRestart;
    engine::Ref<engine::GameObject> text;
    engine::Ref<engine::UIText> showScore;

    void Start() override;
    void Update() override;
    void Spawn();
    // Bound to the restart button.
    void ReStart();

private:
    void ShowOver(bool on);
};

}  // namespace game
