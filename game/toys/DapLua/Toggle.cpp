/*
 * Opens and closes the spray through one flag: DownFire sets isOpen, and Update copies it to the
 * picture, collider and sound.
 */
#include "game/toys/DapLua/Toggle.h"

#include "engine/render/SpriteRenderer.h"
#include "game/toys/DapLua/FireFlighting.h"

namespace game {

void Toggle::OnEnable() {
    if (smoke) smoke->SetActive(false);
    isOpen = false;
}

void Toggle::Update() {
    if (smoke) smoke->SetActive(isOpen);
    if (col) col->SetActive(isOpen);
    if (smoke)
        if (auto* picture = smoke->GetComponent<engine::SpriteRenderer>()) picture->SetEnabled(isOpen);
    if (soundSc) soundSc->SetEnabled(isOpen);
}

void Toggle::DownFire(bool bl) {
    isOpen = bl;
    // Both press and release restart the count, so an unfinished second earns no tick.
    if (fireFlighting) fireFlighting->countSoundPlay = 0;
}

}  // namespace game
