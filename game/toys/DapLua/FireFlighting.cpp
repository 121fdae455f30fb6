/*
 * Cycles the fire maps and turns spray time into relax ticks. Start and NextMap both go through
 * ShowMap, which only switches a map on, so NextMap has to hide them all first.
 */
#include "game/toys/DapLua/FireFlighting.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/DapLua/FireOff.h"

namespace game {

void FireFlighting::Start() {
    ShowMap(0);
}

void FireFlighting::Update() {
    if (!sherFire || !sherFire->isPlaying()) return;
    countSoundPlay += engine::Time::deltaTime;
    if (timeSoundRelax <= countSoundPlay) {
        // The overshoot is dropped: a count of 1.02 restarts from 0, not 0.02.
        countSoundPlay = 0;
        ShellCalls::SetRelax(1, true, 0.2f);
    }
}

void FireFlighting::NextMap() {
    i += 1;
    if (i == kMapCycle) i = 0;
    for (auto& map : maps)
        if (map) map->SetActive(false);
    ShowMap(i);
    // Only the strength is reset here; each FireOff's own Update switches its flames back on once
    // its map is active.
    for (auto& fire : fireOffs)
        if (fire) fire->timer = FireOff::kFullTimer;
}

void FireFlighting::ShowMap(int index) {
    // A scene with fewer maps shows none for the missing index; the relighting still happens.
    if (index < 0 || index >= static_cast<int>(maps.size()) || !maps[static_cast<size_t>(index)]) {
        engine::Debug::LogWarningf("FireFlighting: no map ", index, " (", maps.size(), " maps)");
        return;
    }
    maps[static_cast<size_t>(index)]->SetActive(true);
}

}  // namespace game
