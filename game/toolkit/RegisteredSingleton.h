#pragma once
// Base of the services (and a few toy controllers) that other code reaches through
// T::Instance(). The RegisteredSingletonInit component on the same object registers it
// when the object is created (its Awake, before any Start); a later registration
// replaces an earlier one. Instance() never hands out a destroyed object: when nothing
// live is registered it logs an error and returns null, so every caller tests it.
#include <typeinfo>

#include "engine/Object.h"
#include "game/toolkit/ClassName.h"
#include "game/toolkit/RegisteredSingletonBase.h"

namespace game {

template <class T>
class RegisteredSingleton : public RegisteredSingletonBase {
public:
    static T* Instance() {
        if (T* t = instance_.get()) return t;
        LogNotRegistered(ClassName(typeid(T)));
        return nullptr;
    }

    void RegisterInstance() override { instance_ = static_cast<T*>(this); }

    // Empties the slot, but only while it still holds this object: a toy opened
    // since has registered its own.
    void Unregister() {
        if (instance_.Token() == LifeToken()) instance_.reset();
    }

    ~RegisteredSingleton() override { Unregister(); }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace game
