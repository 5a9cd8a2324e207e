// The registration rule shared by every singleton base: the first instance registers, a later
// one destroys only its own component, and the owner's destruction clears the registration.
// The two slots of each closed type live in the current runtime.
#pragma once

#include "engine/runtime/runtime.h"
#include "engine/scene/component.h"

namespace vexmold {

template <class T>
class ISingleton {
public:
    virtual ~ISingleton() = default;
    virtual void SetInstance(T* value) = 0;
};

template <class T>
struct SingletonSlots {
    engine::Ref<T> instance;
    engine::Ref<engine::Component> owner;
};

// The registered instance of T in `runtime`, or null.
template <class T>
T* SingletonInstance(engine::Runtime& runtime) {
    auto* slots = runtime.Find<SingletonSlots<T>>();
    return slots ? slots->instance.Get() : nullptr;
}

// The registered instance of T in the current runtime, or null.
template <class T>
T* SingletonInstance() {
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    return runtime ? SingletonInstance<T>(*runtime) : nullptr;
}

// SetInstance(value) as called on the component `self`.
template <class T>
void ApplySingletonRule(engine::Component* self, T* value) {
    auto& slots = self->GetRuntime().Get<SingletonSlots<T>>();
    if (value) {
        if (slots.instance && slots.owner.Get() != self) {
            engine::Destroy(self);
            return;
        }
        slots.instance = value;
        slots.owner = self;
        return;
    }
    if (slots.owner.Get() != self) return;
    slots.instance = nullptr;
    slots.owner = nullptr;
}

}  // namespace vexmold
