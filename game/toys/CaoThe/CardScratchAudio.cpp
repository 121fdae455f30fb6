/*
 * Turns finger drags over the card into feedback: the enter and exit events set isMove, and Update
 * reads it to play a random clip from the scratch object and send the relax tick.
 */
#include "game/toys/CaoThe/CardScratchAudio.h"

#include "engine/Random.h"
#include "engine/input/Input.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"
#include "game/toys/CaoThe/ScratchT.h"

namespace game {

using namespace engine;

void CardScratchAudio::OnMouseEnter() {
    isMove = true;
}

void CardScratchAudio::OnMouseExit() {
    isMove = false;
}

void CardScratchAudio::Update() {
    // Only the first touch counts, and a finger held still gives neither sound nor tick.
    if (!isMove || Input::touchCount() == 0 || Input::GetTouch(0).phase != TouchPhase::Moved) return;
    if (scratch && !scratch->sound.empty())
        if (auto* player = Singleton<SoundManager>::Instance())
            player->Play(scratch->sound[static_cast<size_t>(Random::Index(static_cast<int>(scratch->sound.size())))], 1,
                         0, 1, 0, true);
    // Outside the sound check, so the tick comes even with no clips or sound manager.
    ShellCalls::SetRelax(1, true, 0.2f);
}

}  // namespace game
