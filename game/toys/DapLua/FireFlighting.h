#pragma once
// The fire extinguisher's controller: shows the first of three fire maps, moves on to
// the next one (relighting every fire) from its button, and gives a relax tick for each
// full second the spray's sound plays.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"

namespace game {

class FireOff;

class FireFlighting : public engine::Component {
public:
    static constexpr int kMapCycle = 3;  // the maps shown in turn, whatever the list holds

    std::vector<engine::Ref<engine::GameObject>> maps;
    int i = 0;                                   // the map shown
    std::vector<engine::Ref<FireOff>> fireOffs;  // every fire of every map
    float timeSoundRelax = 1;                    // seconds of spray sound per relax tick
    float countSoundPlay = 0;                    // seconds of spray sound since the last tick or trigger change
    engine::Ref<engine::AudioSource> sherFire;   // the spray's sound

    void Start() override;
    void Update() override;
    // The next-map button.
    void NextMap();

private:
    void ShowMap(int index);
};

}  // namespace game
