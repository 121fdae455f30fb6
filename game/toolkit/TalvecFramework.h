#pragma once
// Small stateless vector and axis helpers shared by the billiards and stone-stacking
// toys: a linear remap, vectors with one axis dropped, the mean of points, bool and
// collider array helpers and a scale punch.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class TalvecFramework {
public:
    enum class Asse { x = 0, y = 1, z = 2 };

    // No clamping and no guard against max1 == min1: callers pass constants.
    static float Map(float valore, float min1, float max1, float min2, float max2);
    // The vector with the named component zeroed; any other value leaves it as it is.
    static engine::Vector3 AzzeraAsse(engine::Vector3 vector3, Asse asseDaEscludere);
    static float Distanza2D(const engine::Vector3& a, const engine::Vector3& b, Asse asseDaEscludere);
    // Component-wise mean; an empty list logs an error and gives zero.
    static engine::Vector3 Centroide(const std::vector<engine::Vector3>& vettori);

    static bool ComparaArray(const std::vector<bool>& array1, const std::vector<bool>& array2);
    static void CopiaArray(const std::vector<bool>& array1, std::vector<bool>& array2);
    static void CopiaArray(const std::vector<engine::Ref<engine::Collider>>& from,
                           std::vector<engine::Ref<engine::Collider>>& to);
    static void DebugArray(const std::vector<engine::Ref<engine::Collider>>& array);
    static bool IsArrayTrue(const std::vector<bool>& array);

    // Grows the object to scalaPunch, then back to scalaIniziale; a new punch cancels
    // the running one and starts from the scale reached.
    static void Punch(engine::Transform* transform, float scalaPunch, float scalaIniziale, float tempoIngrandimento,
                      float tempoRitorno);
    static void PunchRitorna(engine::GameObject* gameObject, float tempoRitorno, float scalaIniziale);
};

}  // namespace game
