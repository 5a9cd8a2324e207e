/*
 * Guards blend-shape weights behind one index check. Reads and writes both go through
 * IsValidIndex, which reports a failure through WarnOnce; a failed write does nothing and a failed
 * read gives the caller's fallback. The ids already reported live in the current runtime, so the
 * warning limit applies to each runtime separately.
 */
#include "core/utility/blend_shape_utility.h"

#include <vector>

#include "engine/log/log.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {

namespace {

// Does nothing when no runtime is current, as there is then no place to remember the id.
void WarnOnce(const engine::SkinnedMeshRenderer* renderer, int index) {
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    if (!runtime) return;
    auto& warned = runtime->Get<BlendShapeUtility::WarnedRenderers>().ids;
    // All missing renderers share id 0, so together they cause one warning and take one of the 20
    // places.
    const std::uint64_t id = renderer ? renderer->InstanceId() : 0;
    // Once the set is full, new renderers are silent too; the set never grows past the limit.
    if (warned.contains(id) ||
        warned.size() >= static_cast<std::size_t>(BlendShapeUtility::kMaxWarnedRenderers)) {
        return;
    }
    warned.insert(id);
    const engine::Mesh* mesh = renderer ? renderer->SharedMesh().get() : nullptr;
    engine::Log::Warning("Blend shape {} is not valid on '{}' (mesh '{}', {} blend shapes)", index,
                         renderer ? BlendShapeUtility::HierarchyPath(renderer->GetTransform()) : "",
                         mesh ? mesh->Name() : BlendShapeUtility::kNoMeshText,
                         mesh ? mesh->BlendShapeCount() : 0);
}

}  // namespace

// The null checks come first because the count is read through both pointers. With 2 shapes,
// indices 0 and 1 pass and 2 fails. Even a mere query can log.
bool BlendShapeUtility::IsValidIndex(const engine::SkinnedMeshRenderer* renderer, int index) {
    if (renderer && renderer->SharedMesh() && index >= 0 &&
        index < renderer->SharedMesh()->BlendShapeCount()) {
        return true;
    }
    WarnOnce(renderer, index);
    return false;
}

void BlendShapeUtility::SetWeightSafe(engine::SkinnedMeshRenderer* renderer, int index, float weight) {
    if (IsValidIndex(renderer, index)) renderer->SetBlendShapeWeight(index, weight);
}

float BlendShapeUtility::GetWeightSafe(const engine::SkinnedMeshRenderer* renderer, int index,
                                       float fallback) {
    return IsValidIndex(renderer, index) ? renderer->GetBlendShapeWeight(index) : fallback;
}

// Climbs from the transform to its root, then joins the names in reverse. A null transform gives
// an empty string.
std::string BlendShapeUtility::HierarchyPath(const engine::Transform* transform) {
    std::vector<const engine::Transform*> chain;
    for (const engine::Transform* t = transform; t; t = t->Parent()) chain.push_back(t);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) path += kPathSeparator;
        path += (*it)->GetGameObject()->Name();
    }
    return path;
}

}  // namespace vexmold
