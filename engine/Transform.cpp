/*
 * Keeps the transform tree and turns local poses into world poses. World reads go through one
 * cached record per transform, which is checked up the parent chain and rebuilt when a local
 * field, the parent or the parent's stamp has changed. World setters only convert their value into
 * the parent's space and write the local fields, so the next read notices the change by itself.
 * Edits to the tree also move the global tree version on.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    if (p && p->IsChildOf(this)) return;  // would make a cycle
    // The world pose has to be read while the old parent is still linked; afterwards it would be
    // computed under the new one.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) parent_->RemoveChild(this);
    detail::TreeChanged();
    parent_ = p;
    if (p) p->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Divides out the new parent's scale per axis: world scale 2 under a parent of 4 becomes
        // local 0.5. An axis where the parent is 0 can't be divided, so it takes the world value
        // as it is.
        Vector3 ps = p ? p->lossyScale() : kOne3;
        for (int i = 0; i < 3; ++i) localScale[i] = ps[i] != 0 ? ws[i] / ps[i] : ws[i];
    }
    // Whether the object is active in the hierarchy depends on its ancestors, so it is worked out
    // again under the new parent; a root counts as having an active one.
    if (auto* go = gameObject()) go->RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

void Transform::RemoveChild(Transform* c) {
    auto it = std::find(children_.begin(), children_.end(), c);
    if (it != children_.end()) children_.erase(it);
    detail::TreeChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

// Goes on to later siblings when a branch fails: with two children named "a", "a/b" is found under
// the second if the first has no "b".
Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto* c : children_) {
        if (c->gameObject()->name == head) {
            if (slash == std::string_view::npos) return c;
            if (auto* deeper = c->Find(path.substr(slash + 1))) return deeper;
        }
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    // The index counts positions after this child has been taken out: moving A to 2 in A, B, C
    // gives B, C, A. SetAsLastSibling passes the full child count, one too many by now, and the
    // clamp turns it into the end.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
    detail::TreeChanged();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachChildren() {
    // SetParent erases each child from children_, which would upset a loop running over the member
    // itself.
    auto copy = children_;
    for (auto* c : copy) c->SetParent(nullptr, true);
}

namespace {
// Compares bits, not values: a NaN equals itself and doesn't force a rebuild on every read, while
// 0 and -0 differ, which costs just one needless rebuild.
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// A nested scope keeps the outer number, so poses already checked stay checked, and closing it
// restores that same number. Only the outermost scope takes a new one, so marks left by earlier
// scopes no longer match.
Transform::ReadScope::ReadScope() : outer_(readScope_) {
    if (!outer_) readScope_ = ++nextReadScope_;
}

Transform::ReadScope::~ReadScope() { readScope_ = outer_; }

// Brings the parent up to date first, then compares stamps. If a grandparent moves, its rebuild
// gives it a new stamp, the parent sees the difference and takes a new stamp too, and so the
// change reaches this transform without any list of dirty children.
const Transform::World& Transform::Fresh() const {
    World& w = world_;
    if (readScope_ != 0 && w.checkedIn == readScope_) return w;
    const World* pw = parent_ ? &parent_->Fresh() : nullptr;
    const std::uint64_t ps = pw ? pw->stamp : 0;
    // Set before the comparison, so a pose found valid and a pose rebuilt both count as checked in
    // this scope. Outside a scope it stores 0, which the shortcut above ignores.
    w.checkedIn = readScope_;
    if (w.stamp != 0 && w.parent == parent_ && w.parentStamp == ps && Same(w.localPosition, localPosition) &&
        Same(w.localRotation, localRotation) && Same(w.localScale, localScale))
        return w;
    // Translation * rotation * scale, written out: the rotation's columns scaled, the
    // position as the last column (the same numbers as the three products).
    const glm::mat3 r = glm::mat3_cast(localRotation);
    Matrix4x4 local(Vector4(r[0] * localScale.x, 0.f), Vector4(r[1] * localScale.y, 0.f),
                    Vector4(r[2] * localScale.z, 0.f), Vector4(localPosition, 1.f));
    if (pw) {
        w.matrix = pw->matrix * local;
        w.position = Vector3(pw->matrix * Vector4(localPosition, 1.f));
        w.rotation = pw->rotation * localRotation;
        // A plain product per axis. It leaves out the skew that a rotated child gets under an
        // unevenly scaled parent; the matrix does hold it.
        w.scale = pw->scale * localScale;
    } else {
        w.matrix = local;
        w.position = localPosition;
        w.rotation = localRotation;
        w.scale = localScale;
    }
    // The inverse is left until FreshInverse needs it, as many poses are read without it.
    w.inverseReady = false;
    w.localPosition = localPosition;
    w.localRotation = localRotation;
    w.localScale = localScale;
    w.parent = parent_;
    w.parentStamp = ps;
    // The counter is shared by all transforms, so a stamp is not used twice and 0 stays free for
    // "not made yet" and "no parent".
    w.stamp = ++nextStamp_;
    return w;
}

const Transform::World& Transform::FreshInverse() const {
    const World& w = Fresh();
    if (!w.inverseReady) {
        world_.determinant = glm::determinant(w.matrix);
        world_.inverse = glm::inverse(w.matrix);
        world_.inverseReady = true;
    }
    return w;
}

Matrix4x4 Transform::localToWorldMatrix() const { return Fresh().matrix; }

Matrix4x4 Transform::worldToLocalMatrix() const { return FreshInverse().inverse; }

Vector3 Transform::position() const { return Fresh().position; }

void Transform::SetPosition(const Vector3& p) {
    localPosition = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const { return Fresh().rotation; }

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left. Normalising
    // keeps rounding errors from building up over repeated turns.
    localRotation = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const { return Fresh().scale; }

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(Fresh().matrix * Vector4(p, 1.f)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Inverse of a matrix with a zero scale is undefined: fall back to the translation.
    const World& w = FreshInverse();
    // The determinant grows with the cube of a uniform scale: 1e-6 gives 1e-18 and is still
    // inverted, 1e-7 gives 1e-21 and takes the fallback.
    if (std::fabs(w.determinant) < 1e-20f) return p - Vector3(w.matrix[3]);
    return Vector3(w.inverse * Vector4(p, 1.f));
}

Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
// The fourth component 0 drops the translation; points use 1.
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(Fresh().matrix * Vector4(v, 0.f)); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    const World& w = FreshInverse();
    if (std::fabs(w.determinant) < 1e-20f) return v;
    return Vector3(w.inverse * Vector4(v, 0.f));
}

// In Self space the vector is turned by the rotation but not scaled, so a length of 1 moves one
// world unit whatever the scale.
void Transform::Translate(const Vector3& v, Space space) {
    if (space == Space::Self)
        SetPosition(position() + TransformDirection(v));
    else
        SetPosition(position() + v);
}

// Multiplying on the right turns about the transform's own axes, on the left about the world's.
void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = Euler(euler);
    if (space == Space::Self)
        localRotation = glm::normalize(localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self)
        localRotation = glm::normalize(localRotation * AngleAxis(degrees, axis));
    else
        SetRotation(AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = AngleAxis(degrees, axis);
    // Turns the offset from the point: position (3,0,0) about (1,0,0), 180 degrees around y, has
    // offset (2,0,0), which becomes (-2,0,0) and ends at (-1,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // Too close to the target there is no usable direction, so the rotation stays as it was.
    if (Magnitude(d) < 1e-6f) return;
    SetRotation(LookRotation(d, worldUp));
}

}  // namespace engine
