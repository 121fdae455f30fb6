/*
 * Implements stateless helpers: most compute from their arguments alone, while the punch pair
 * hands its work to the tween system and finishes in later frames.
 */
#include "game/toolkit/TalvecFramework.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics3d/Collider.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace game {

// Map(5, 0, 10, 0, 100) gives 50, and a value of 15 gives 150, because input outside the first
// range extrapolates.
float TalvecFramework::Map(float valore, float min1, float max1, float min2, float max2) {
    return (valore - min1) / (max1 - min1) * (max2 - min2) + min2;
}

// Works on a by-value copy, so the caller's vector is untouched.
Vector3 TalvecFramework::AzzeraAsse(Vector3 vector3, Asse asseDaEscludere) {
    switch (asseDaEscludere) {
        case Asse::x: vector3.x = 0; break;
        case Asse::y: vector3.y = 0; break;
        case Asse::z: vector3.z = 0; break;
    }
    return vector3;
}

// Dropping y, the points (0, 5, 0) and (3, 9, 4) are 5 apart: only the 3 and the 4 count.
float TalvecFramework::Distanza2D(const Vector3& a, const Vector3& b, Asse asseDaEscludere) {
    return Distance(AzzeraAsse(a, asseDaEscludere), AzzeraAsse(b, asseDaEscludere));
}

Vector3 TalvecFramework::Centroide(const std::vector<Vector3>& vettori) {
    // Returning early here avoids dividing by a zero count below.
    if (vettori.empty()) {
        Debug::LogError("Centroide richiede un array di Vector3!");
        return kZero3;
    }
    Vector3 sum{0, 0, 0};
    for (const Vector3& v : vettori) sum += v;
    return sum / static_cast<float>(vettori.size());
}

// Arrays of different length are unequal; two empty ones are equal.
bool TalvecFramework::ComparaArray(const std::vector<bool>& array1, const std::vector<bool>& array2) {
    if (array1.size() != array2.size()) return false;
    for (size_t i = 0; i < array1.size(); ++i)
        if (array1[i] != array2[i]) return false;
    return true;
}

// The destination is replaced only when its size differs, then overwritten element by element.
void TalvecFramework::CopiaArray(const std::vector<bool>& array1, std::vector<bool>& array2) {
    if (array1.size() != array2.size()) array2 = std::vector<bool>(array1.size());
    for (size_t i = 0; i < array1.size(); ++i) array2[i] = array1[i];
}

// Copies the references, so both lists point at the same colliders afterwards.
void TalvecFramework::CopiaArray(const std::vector<Ref<Collider>>& from, std::vector<Ref<Collider>>& to) {
    if (from.size() != to.size()) to = std::vector<Ref<Collider>>(from.size());
    for (size_t i = 0; i < from.size(); ++i) to[i] = from[i];
}

void TalvecFramework::DebugArray(const std::vector<Ref<Collider>>& array) {
    for (const Ref<Collider>& c : array) {
        if (Collider* collider = c.get())
            Debug::Log(Cat(collider->gameObject()->name, " (", collider->TypeName(), ")"));
        else
            Debug::Log("null");
    }
}

// An empty array counts as true, since no element is false.
bool TalvecFramework::IsArrayTrue(const std::vector<bool>& array) {
    for (bool b : array)
        if (!b) return false;
    return true;
}

// Both scales are absolute and uniform, not factors of the current scale: 1.2 then 1 ends at (1,
// 1, 1) whatever the object had before. Older tweens are killed first so that they don't compete
// with the new one.
void TalvecFramework::Punch(Transform* transform, float scalaPunch, float scalaIniziale, float tempoIngrandimento,
                            float tempoRitorno) {
    if (!transform) return;
    GameObject* go = transform->gameObject();
    Tween::KillTweensOf(go);
    // The callback runs later, so it holds a Ref and tests it instead of trusting a raw pointer to
    // an object that may be destroyed meanwhile.
    Ref<GameObject> target(go);
    Tween::Scale(transform, kOne3 * scalaPunch, tempoIngrandimento).OnComplete([target, tempoRitorno, scalaIniziale] {
        if (target) PunchRitorna(target.get(), tempoRitorno, scalaIniziale);
    });
}

void TalvecFramework::PunchRitorna(GameObject* gameObject, float tempoRitorno, float scalaIniziale) {
    if (!gameObject) return;
    Tween::Scale(gameObject->transform(), kOne3 * scalaIniziale, tempoRitorno);
}

}  // namespace game
