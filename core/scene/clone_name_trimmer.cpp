/*
 * Recurses through the transform hierarchy from the trimmer's own object, parent before children.
 */
#include "core/scene/clone_name_trimmer.h"

#include "engine/scene/game_object.h"

namespace vexmold {

namespace {
void Trim(engine::GameObject* object) {
    const std::string& name = object->Name();
    // Each pass makes one cut per name: "Leaf(Clone)(Clone)" becomes "Leaf(Clone)".
    if (const auto at = name.rfind(CloneNameTrimmer::kCloneText); at != std::string::npos) {
        object->SetName(name.substr(0, at));
    }
    for (engine::Transform* child : object->GetTransform()->Children()) Trim(child->GetGameObject());
}
}  // namespace

void CloneNameTrimmer::TrimNames() { Trim(GetGameObject()); }

}  // namespace vexmold
