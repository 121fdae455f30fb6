#pragma once
// Position, rotation and scale in a parent/child hierarchy.
// Local fields are public; world values are derived through the parent chain
// and cached: a read compares the local fields and the parent's stamp with the
// ones the cache was made from, and recomputes only what changed.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class Space { Self, World };

class Transform : public Component {
public:
    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose (default), else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;  // null when out of range
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by name; "a/b" walks down.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;  // true for itself too
    void DetachChildren();

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Euler(e)); }
    Vector3 localEulerAngles() const { return EulerAngles(localRotation); }
    void SetLocalEulerAngles(const Vector3& e) { localRotation = Euler(e); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 right() const { return rotation() * kRight; }
    Vector3 up() const { return rotation() * kUp; }
    Vector3 forward() const { return rotation() * kForward; }
    void SetUp(const Vector3& v) { SetRotation(FromToRotation(kUp, v)); }
    void SetRight(const Vector3& v) { SetRotation(FromToRotation(kRight, v)); }
    void SetForward(const Vector3& v) { SetRotation(LookRotation(v)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;  // rotation and scale
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& v, Space space = Space::Self);
    void Rotate(const Vector3& euler, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& worldUp = kUp);
    void LookAt(const Transform* target, const Vector3& worldUp = kUp) { LookAt(target->position(), worldUp); }

    // Engine use: while one is open nothing may move a transform, so each world pose
    // is checked against its parents once, not on every read.
    class ReadScope {
    public:
        ReadScope();
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;
        // The open scope's number, 0 when none is open.
        static std::uint64_t Current() { return readScope_; }

    private:
        std::uint64_t outer_;
    };

private:
    friend class GameObject;
    friend class Scene;
    friend class Physics2DWorld;
    // Changes whenever the world pose may have changed.
    std::uint64_t worldStamp() const { return Fresh().stamp; }
    void RemoveChild(Transform* c);

    // What a check reads comes first, next to the local fields: checking a pose that
    // holds touches as few cache lines as can be.
    struct World {
        std::uint64_t checkedIn = 0;  // the read scope it was last checked in
        std::uint64_t stamp = 0;  // 0: not made yet
        std::uint64_t parentStamp = 0;
        const Transform* parent = nullptr;
        // What it was made from.
        Vector3 localPosition{0, 0, 0};
        Quaternion localRotation{1, 0, 0, 0};
        Vector3 localScale{1, 1, 1};
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
        float determinant = 1.f;
        bool inverseReady = false;
        Matrix4x4 matrix{1.f};
        Matrix4x4 inverse{1.f};
    };
    const World& Fresh() const;
    const World& FreshInverse() const;

    Transform* parent_ = nullptr;
    mutable World world_;
    std::vector<Transform*> children_;
    static inline std::uint64_t nextStamp_ = 0;
    static inline std::uint64_t readScope_ = 0, nextReadScope_ = 0;
};

}  // namespace engine
