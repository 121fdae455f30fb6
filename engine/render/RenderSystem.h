#pragma once
// The per-engine render model system. Animators phase: animators, simple
// animations and particle systems advance (after Update, coroutines and tweens,
// so a Stop or Play in Update counts in the same frame). Render phase: trails
// record, applied textures upload once, then each renderer's visibility is
// tested and OnBecameVisible/OnBecameInvisible sent to its object's components.
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/render/Bounds.h"

namespace engine {

class Renderer;
class Animator;
class Animation;
class ParticleSystem;
class Camera;

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;
    // The current engine's system, made on first use; null without an engine.
    static RenderSystem* Get();

    void Add(Renderer* r);
    void Add(Animator* a);
    void Add(Animation* a);
    void Add(ParticleSystem* p);

    // Live renderers in the order they woke (what a software renderer draws).
    std::vector<Renderer*> renderers() const;
    // Whether the world box lies at least partly inside the camera's view.
    static bool InView(const Camera& cam, const Bounds& worldBounds);

    void RunAnimators();
    void RunRender();

private:
    template <class T>
    struct Entry {
        T* ptr;
        std::shared_ptr<Life> life;
    };
    template <class T>
    static void Prune(std::vector<Entry<T>>& list);

    Engine& engine_;
    std::vector<Entry<Renderer>> renderers_;
    std::vector<Entry<Animator>> animators_;
    std::vector<Entry<Animation>> animations_;
    std::vector<Entry<ParticleSystem>> particles_;
    int animHook_ = 0, renderHook_ = 0;
};

}  // namespace engine
