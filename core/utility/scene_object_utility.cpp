/*
 * Walks object hierarchies recursively, handling each object before its children and the children
 * in their stored order. Finding by name stops at the first match, while collecting by tag and
 * setting layers go through the rest. A null starting object is accepted and yields null, an empty
 * list or no change.
 */
#include "core/utility/scene_object_utility.h"

#include <algorithm>

#include "engine/runtime/runtime.h"

namespace vexmold {

using engine::GameObject;
using engine::Transform;

GameObject* SceneObjectUtility::FindChild(GameObject* object, std::string_view name, bool includeInactive) {
    if (!object) return nullptr;
    // An inactive object is passed over, but its children are still visited; with includeInactive
    // false none of them can match, being inactive in the hierarchy too.
    if ((includeInactive || object->ActiveInHierarchy()) && object->Name() == name) return object;
    for (Transform* child : object->GetTransform()->Children()) {
        if (GameObject* found = FindChild(child->GetGameObject(), name, includeInactive)) return found;
    }
    return nullptr;
}

namespace {
void CollectTagged(GameObject* object, std::string_view tag, std::vector<GameObject*>& found) {
    if (!object->ActiveInHierarchy()) return;  // nothing below an inactive object is active
    if (object->CompareTag(tag)) found.push_back(object);
    for (Transform* child : object->GetTransform()->Children())
        CollectTagged(child->GetGameObject(), tag, found);
}
}  // namespace

std::vector<GameObject*> SceneObjectUtility::FindChildrenWithTag(GameObject* object, std::string_view tag) {
    std::vector<GameObject*> found;
    if (object) CollectTagged(object, tag, found);
    return found;
}

void SceneObjectUtility::SetLayerRecursively(GameObject* object, int layer,
                                             const std::vector<std::string>& exceptLayerNames) {
    if (!object) return;
    // The name has to be read before SetLayer, which would replace the layer it is looked up from.
    const std::string current = object->GetRuntime().Layers().LayerToName(object->Layer());
    // An object on an unnamed layer is never excepted, whatever the list holds.
    const bool excepted = !current.empty() && std::find(exceptLayerNames.begin(), exceptLayerNames.end(),
                                                        current) != exceptLayerNames.end();
    if (!excepted) object->SetLayer(layer);
    for (Transform* child : object->GetTransform()->Children()) {
        SetLayerRecursively(child->GetGameObject(), layer, exceptLayerNames);
    }
}

}  // namespace vexmold
