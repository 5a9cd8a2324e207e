// Helpers over scene objects: finding children by name or tag, layers down a hierarchy,
// getting-or-adding components, and checking that a set of items is set up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/utility/set_up.h"
#include "engine/scene/game_object.h"

namespace vexmold {

class SceneObjectUtility {
public:
    // The first object, depth first and starting with `object` itself, named `name`.
    static engine::GameObject* FindChild(engine::GameObject* object, std::string_view name,
                                         bool includeInactive = false);
    // Every active object at or below `object` carrying `tag`, depth first.
    static std::vector<engine::GameObject*> FindChildrenWithTag(engine::GameObject* object,
                                                                std::string_view tag);
    // Puts `object` and everything below it on `layer`, except objects whose current layer is
    // named in `exceptLayerNames` (their children are still visited).
    static void SetLayerRecursively(engine::GameObject* object, int layer,
                                    const std::vector<std::string>& exceptLayerNames = {});

    // Whether the main camera's ray through the pointer, against `object`'s own layer only, hits
    // a collider of `object` itself first.
    static bool IsUnderMouse(const engine::GameObject* object);

    template <class T>
    static T* GetOrAddComponent(engine::GameObject* object) {
        if (!object) return nullptr;
        if (T* existing = object->GetComponent<T>()) return existing;
        return object->AddComponent<T>();
    }

    // True when every item is there (not null, not destroyed) and says it is set up.
    // Items are pointers or references (engine::Ref) to ISetUp.
    template <class Range>
    static bool AreSetUp(const Range& items) {
        for (const auto& item : items) {
            if (!item || !item->IsSetUp()) return false;
        }
        return true;
    }
};

}  // namespace vexmold
