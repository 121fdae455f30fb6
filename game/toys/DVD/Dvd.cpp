/*
 * Start shows colour 0 and gives the body one diagonal push, force x 100 on each axis; from then
 * on OnCollisionEnter2D advances index and passes it to SetColor, which tints the Image on the
 * same object.
 */
#include "game/toys/DVD/Dvd.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

void Dvd::Start() {
    SetColor(0);
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody2D>())
        body->AddForce({force * 100, force * 100}, engine::ForceMode2D::Force);
}

void Dvd::OnCollisionEnter2D(const engine::Collision2D&) {
    if (auto* player = Singleton<SoundManager>::Instance()) player->Play(sound, 1, 0, 1, 0, false);
    index += 1;
    // Eight colours make index run from 0 to 7: a contact at 7 gives 8, which wraps to 0. An empty
    // list yields 0 too, which SetColor rejects.
    if (index >= static_cast<int>(colors.size())) index = 0;
    SetColor(index);
    ShellCalls::SetRelax(1, true, 0.2f);
}

void Dvd::SetColor(int i) {
    // An empty cycle leaves the picture as it is; the bounce itself still counts.
    if (i < 0 || i >= static_cast<int>(colors.size())) {
        engine::Debug::LogWarningf("Dvd: no colour ", i, " (", colors.size(), " colours)");
        return;
    }
    if (auto* image = gameObject()->GetComponent<engine::Image>()) image->color = colors[static_cast<size_t>(i)];
}

}  // namespace game
