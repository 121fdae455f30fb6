#pragma once
// Find-or-create access to the one T of the scene: Singleton<T>::Instance().
// T need not derive from Singleton<T> (toys reach SoundManager this way).
//
// When no active T exists, services are created on a new object that lives to the end
// of the app. A class whose instances belong to a toy sets
//     static constexpr bool kCreateWhenMissing = false;
// so that with its toy closed the accessor returns null instead of making a stray
// controller that would run on empty fields. Once the app is quitting every call
// returns null.
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "game/toolkit/ClassName.h"

namespace game {

template <class T>
class Singleton : public engine::Component {
public:
    static constexpr bool kCreateWhenMissing = true;

    static T* Instance() {
        const std::string name = ClassName(typeid(T));
        auto* app = engine::Engine::Current();
        if (!app || app->isQuitting()) {
            engine::Debug::LogWarningf("[Singleton] Instance '", name,
                                       "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard lock(_lock);
        if (!_instance) {
            auto found = engine::FindObjectsOfType<T>();
            _instance = found.empty() ? nullptr : found.front();
            if (found.size() > 1) {
                engine::Debug::LogError(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopening the scene might fix it.");
                return _instance.get();
            }
            if (!_instance) {
                if constexpr (!CreatesWhenMissing()) {
                    return nullptr;
                } else {
                    // One scene for the whole app: the object is never unloaded.
                    auto* singleton = engine::GameObject::Create("(singleton) " + name);
                    _instance = singleton->template AddComponent<T>();
                    engine::Debug::Logf("[Singleton] An instance of ", name, " is needed in the scene, so '",
                                        singleton->name, " (GameObject)' was created with DontDestroyOnLoad.");
                }
            }
        }
        return _instance.get();
    }

private:
    static constexpr bool CreatesWhenMissing() {
        if constexpr (requires { T::kCreateWhenMissing; })
            return T::kCreateWhenMissing;
        else
            return true;
    }

    static inline engine::Ref<T> _instance;
    // Recursive: a T created here may reach Instance() again from its Awake.
    static inline std::recursive_mutex _lock;
};

}  // namespace game
