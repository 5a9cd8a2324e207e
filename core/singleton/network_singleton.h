// The base of networked managers that must exist once per runtime: a network behaviour with the
// registration rule of every singleton base. On destruction the networked clean-up runs first,
// then the registration is cleared.
#pragma once

#include "core/singleton/singleton.h"
#include "engine/net/network_behaviour.h"

namespace vexmold {

template <class T>
class NetworkSingleton : public engine::NetworkBehaviour, public ISingleton<T> {
public:
    static T* Instance() { return SingletonInstance<T>(); }

    void SetInstance(T* value) override { ApplySingletonRule<T>(this, value); }

protected:
    // Subclasses that override these call the base, or SetInstance with what they register.
    void OnDestroy() override {
        engine::NetworkBehaviour::OnDestroy();
        SetInstance(nullptr);
    }
    void Awake() override { SetInstance(dynamic_cast<T*>(this)); }
};

}  // namespace vexmold
