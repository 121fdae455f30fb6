/*
 * Hooks into two engine phases and walks its lists of registered components in each. An entry
 * pairs a raw pointer with the component's life token, and the token is checked before the pointer
 * is used, because callbacks may destroy components. Dead entries are erased only at the start of
 * a phase, so indices stay valid while the loops run. Visibility is a flag kept on the renderer; a
 * new frustum test is compared with it, and only a change sends callbacks.
 */
#include "engine/render/RenderSystem.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Animation.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {
    animHook_ = engine_.AddHook(Phase::Animators, [this] { RunAnimators(); });
    renderHook_ = engine_.AddHook(Phase::Render, [this] { RunRender(); });
}

RenderSystem::~RenderSystem() {
    // Both hooks capture this, so they have to be removed before the system is gone.
    engine_.RemoveHook(animHook_);
    engine_.RemoveHook(renderHook_);
}

RenderSystem* RenderSystem::Get() {
    Engine* e = Engine::Current();
    return e ? &e->System<RenderSystem>() : nullptr;
}

void RenderSystem::Add(Renderer* r) { renderers_.push_back({r, r->LifeToken()}); }
void RenderSystem::Add(Animator* a) { animators_.push_back({a, a->LifeToken()}); }
void RenderSystem::Add(Animation* a) { animations_.push_back({a, a->LifeToken()}); }
void RenderSystem::Add(ParticleSystem* p) { particles_.push_back({p, p->LifeToken()}); }

template <class T>
void RenderSystem::Prune(std::vector<Entry<T>>& list) {
    std::erase_if(list, [](const Entry<T>& e) { return !e.life->alive; });
}

// The list may still hold dead entries between two prunes, so they are filtered out here.
std::vector<Renderer*> RenderSystem::renderers() const {
    std::vector<Renderer*> out;
    for (auto& e : renderers_)
        if (e.life->alive) out.push_back(e.ptr);
    return out;
}

// Index loops over a size taken first: components woken by a callback join the
// list and wait for the next frame.
void RenderSystem::RunAnimators() {
    Prune(animators_);
    Prune(animations_);
    Prune(particles_);
    for (size_t i = 0, n = animators_.size(); i < n; ++i) {
        // Copied rather than referenced: a Tick that registers another component can reallocate
        // the vector.
        auto e = animators_[i];
        if (e.life->alive && e.ptr->isActiveAndEnabled()) e.ptr->Tick();
    }
    for (size_t i = 0, n = animations_.size(); i < n; ++i) {
        auto e = animations_[i];
        if (e.life->alive && e.ptr->isActiveAndEnabled()) e.ptr->Tick();
    }
    for (size_t i = 0, n = particles_.size(); i < n; ++i) {
        auto e = particles_[i];
        // Particle systems depend on the object being active; isActiveAndEnabled is not asked as
        // it is for the two lists above.
        if (e.life->alive && e.ptr->gameObject()->activeInHierarchy()) e.ptr->Simulate();
    }
}

// Moves the eight box corners into camera space, using only the camera's position and rotation,
// where the view runs along +z. The bits of i pick the corner: i = 5 takes hi.x, lo.y and hi.z.
bool RenderSystem::InView(const Camera& cam, const Bounds& b) {
    Transform* t = cam.transform();
    Quaternion inv = glm::inverse(t->rotation());
    Vector3 camPos = t->position();
    Vector3 lo = b.min(), hi = b.max();
    Vector3 c[8];
    for (int i = 0; i < 8; ++i)
        c[i] = inv * (Vector3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z) - camPos);
    float aspect = cam.aspect();
    // Each plane as n . p <= d for points inside; the box is out when all corners
    // lie outside one plane (conservative for boxes near frustum edges).
    struct Plane {
        Vector3 n;
        float d;
    };
    Plane planes[6];
    // Reads as -z <= -near, which is z >= near.
    planes[0] = {{0, 0, -1}, -cam.nearClipPlane};
    planes[1] = {{0, 0, 1}, cam.farClipPlane};
    if (cam.orthographic) {
        float hh = cam.orthographicSize, hw = hh * aspect;
        planes[2] = {{1, 0, 0}, hw};
        planes[3] = {{-1, 0, 0}, hw};
        planes[4] = {{0, 1, 0}, hh};
        planes[5] = {{0, -1, 0}, hh};
    } else {
        // With a 90 degree field of view and aspect 2, ty is 1 and tx is 2, so at z = 5 the sides
        // lie at x = -10 and 10. These side planes pass through the camera, hence d = 0.
        float ty = std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad), tx = ty * aspect;
        planes[2] = {{1, 0, -tx}, 0};
        planes[3] = {{-1, 0, -tx}, 0};
        planes[4] = {{0, 1, -ty}, 0};
        planes[5] = {{0, -1, -ty}, 0};
    }
    // One corner on the inner side keeps the box for that plane. The small slack keeps boxes that
    // just touch it.
    for (auto& p : planes) {
        bool allOut = true;
        for (auto& v : c)
            if (Dot(p.n, v) <= p.d + 1e-5f) {
                allOut = false;
                break;
            }
        if (allOut) return false;
    }
    return true;
}

void RenderSystem::RunRender() {
    Prune(renderers_);
    for (size_t i = 0, n = renderers_.size(); i < n; ++i) {
        auto e = renderers_[i];
        if (e.life->alive && e.ptr->isActiveAndEnabled())
            Scene::GuardCall(e.ptr, "RenderUpdate", [&] { e.ptr->RenderUpdate(); });
    }
    // Comes after the RenderUpdate calls, so a texture applied in one of them is uploaded in the
    // same frame.
    Texture2D::UploadPending();

    auto cameras = Camera::allCameras();
    // The size is taken anew: a renderer registered during RenderUpdate is tested this frame,
    // though its own RenderUpdate waits for the next.
    for (size_t i = 0, n = renderers_.size(); i < n; ++i) {
        auto e = renderers_[i];
        if (!e.life->alive) continue;
        Renderer* r = e.ptr;
        bool now = false;
        if (r->isActiveAndEnabled()) {
            Bounds wb = r->bounds();
            // The mask keeps the shift within 0 to 31; layer 33 would test bit 1.
            int layerBit = 1 << (r->gameObject()->layer & 31);
            for (auto* cam : cameras)
                if ((cam->cullingMask & layerBit) && InView(*cam, wb)) {
                    now = true;
                    break;
                }
        }
        if (now == r->visible_) continue;
        // Set before the callbacks, so isVisible() already gives the new state inside them.
        r->visible_ = now;
        // Scripts of an object that went inactive hear nothing; the flag still drops.
        GameObject* go = r->gameObject();
        if (!go->activeInHierarchy()) continue;
        auto& comps = go->components();
        // The size is read on each pass because a callback may add or remove components. If the
        // renderer itself dies, the remaining components hear nothing.
        for (size_t k = 0; k < comps.size(); ++k) {
            Component* c = comps[k].get();
            if (!c->IsAlive() || !e.life->alive) continue;
            if (now)
                Scene::GuardCall(c, "OnBecameVisible", [c] { c->OnBecameVisible(); });
            else
                Scene::GuardCall(c, "OnBecameInvisible", [c] { c->OnBecameInvisible(); });
            if (!go->IsAlive()) break;
        }
    }
}

}  // namespace engine
