// The base of managers that are plain scene components and must exist once per runtime.
#pragma once

#include "core/singleton/singleton.h"
#include "engine/scene/behaviour.h"

namespace vexmold {

template <class T>
class SceneSingleton : public engine::Behaviour, public ISingleton<T> {
public:
    static T* Instance() { return SingletonInstance<T>(); }
    static bool HasInstance() { return Instance() != nullptr; }

    void SetInstance(T* value) override { ApplySingletonRule<T>(this, value); }

protected:
    // Subclasses that override these call the base, or SetInstance with what they register.
    void Awake() override { SetInstance(dynamic_cast<T*>(this)); }
    void OnDestroy() override { SetInstance(nullptr); }
};

}  // namespace vexmold
