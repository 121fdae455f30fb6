/*
 * Each frame turns the crank's position into an angle, adds the change to a travel total that
 * fires a click past its threshold, then poses the gears. Poses are worked out afresh from the
 * angle, so the gears cannot drift from the crank. ButtonNext swaps the visible set and refills
 * the gear slots that TurnGears reads, leaving slot 0 alone.
 */
#include "game/toys/BanhRang/GearManager.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

void GearManager::Start() {
    index = 0;
    if (!types.empty() && types[0]) types[0]->SetActive(true);
}

void GearManager::Update() {
    if (timer < kTimerCap) timer += engine::Time::deltaTime;
    ReadAngle();
    angoliSomma += std::fabs(angolo - oldAngolo);  // not unwrapped: crossing the top adds nearly 360
    // oldAngolo begins at 0 wherever the crank stands, so the first difference is its whole
    // starting angle; this throws that travel away.
    if (timer < kWarmUpSeconds) angoliSomma = 0;
    if (angoliSomma > sogliaSuono) Click();
    oldAngolo = angolo;
    TurnGears();
    velocitaManovella = manovellaRigid ? engine::Magnitude(manovellaRigid->velocity()) : 0;
}

void GearManager::ReadAngle() {
    if (!manovella || !pernoManovella) return;
    const engine::Vector3 crank = manovella->position(), pivot = pernoManovella->position();
    const engine::Vector2 d{crank.x - pivot.x, crank.y - pivot.y};
    const float angle = engine::Magnitude(d) < 1e-15f ? 0 : engine::Angle(engine::Vector2(0, 1), d);
    angoloFake = angle;
    // The measured angle has no side, so the left half is mirrored: a handle pointing straight
    // left measures 90 and becomes 270.
    angolo = d.x < 0 ? 360 - angle : angle;
}

void GearManager::Click() {
    if (auto* player = Singleton<SoundManager>::Instance()) player->Play(suono, 1, 0.1f, 1, 0, false);
    ShellCalls::Vibrate();
    angoliSomma = 0;
    ShellCalls::SetRelax(1, true, 0.2f);
}

void GearManager::TurnGears() {
    for (size_t i = 0; i < ingranaggi.size(); ++i) {
        if (!ingranaggi[i]) continue;
        if (i >= damping.size()) {
            if (!warnedRatios_)
                engine::Debug::LogWarningf("GearManager: no ratio for gear ", i, " (", damping.size(), " ratios)");
            warnedRatios_ = true;
            break;
        }
        engine::Vector3 e = ingranaggi[i]->eulerAngles();
        // With the crank at 90, ratio 1 gives 270, a quarter turn clockwise, and ratio -2 gives
        // 540, half a turn the other way.
        e.z = 360 - angolo * damping[i];
        ingranaggi[i]->SetEulerAngles(e);
    }
}

void GearManager::ButtonNext() {
    if (types.empty()) return;
    index = index + 1;
    if (index > 3 || index >= static_cast<int>(types.size())) index = 0;
    for (auto& set : types)
        if (set) set->SetActive(false);
    if (!types[index]) return;
    types[index]->SetActive(true);
    engine::Transform* shown = types[index]->transform();
    const int gears = shown->childCount();
    for (int c = 0; c < gears; ++c) {
        if (c + 1 >= static_cast<int>(ingranaggi.size())) {
            engine::Debug::LogWarningf("GearManager: set ", index, " has ", gears, " gears for ", ingranaggi.size() - 1,
                                       " slots; the rest stay still");
            break;
        }
        // Ratios belong to slots, not sets, so damping needs no change here.
        ingranaggi[c + 1] = shown->GetChild(c);
    }
}

}  // namespace game
