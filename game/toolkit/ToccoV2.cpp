/*
 * Keeps one finger's link to its manager: changes of the on-object flag go out as the manager's
 * events, and its pending taps are searched for a near one.
 */
#include "game/toolkit/ToccoV2.h"

#include "game/toolkit/TouchableV2.h"

namespace game {

ToccoV2::ToccoV2(TouchableV2* manager_, int fingerId_, engine::Transform* transformOggetto_)
    : fingerId(fingerId_), manager(manager_), transformOggetto(transformOggetto_) {}

void ToccoV2::SetIsOnGameObject(bool value) {
    // Raise is called while the flag still holds its old value; without a manager the flag is
    // stored silently.
    if (TouchableV2* m = manager.get(); m && value != isOnGameObject) {
        if (value)
            m->Raise(m->eventiTocco.onEnter, *this, " onEnter");
        else
            m->Raise(m->eventiTocco.onExit, *this, " onExit");
    }
    isOnGameObject = value;
}

bool ToccoV2::CheckDoubleTap() const {
    TouchableV2* m = manager.get();
    if (!m) return false;
    engine::Vector2 here{posizioneScreen.x, posizioneScreen.y};
    for (const IstanzaTap& tap : m->listaIstanzeTap)
        if (engine::Distance(tap.posizioneScreen, here) <= m->sogliaDistanzaDoubleTap) return true;
    return false;
}

}  // namespace game
