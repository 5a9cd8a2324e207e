// The base of menus that must exist once per runtime (the dialogs): a Menu with the singleton
// registration rule.
#pragma once

#include "core/singleton/singleton.h"
#include "ui/menu/menu.h"

namespace vexmold {

template <class T>
class MenuSingleton : public Menu, public ISingleton<T> {
public:
    static T* Instance() { return SingletonInstance<T>(); }

    void SetInstance(T* value) override { ApplySingletonRule<T>(this, value); }

protected:
    // The menu's own step first, then the registration.
    void Awake() override {
        Menu::Awake();
        SetInstance(dynamic_cast<T*>(this));
    }
    void OnDestroy() override { SetInstance(nullptr); }

    // Whether this component is its runtime's registered instance (a later one is not).
    bool IsRegisteredInstance() {
        const auto* slots = this->GetRuntime().template Find<SingletonSlots<T>>();
        return slots && slots->owner.Get() == this;
    }
};

}  // namespace vexmold
