/*
 * Looks up the object's MeshFilter at each call, so a swapped mesh or filter shows at once.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/mesh_filter.h"
#include "engine/scene/game_object.h"

namespace engine {

Bounds MeshRenderer::LocalBounds() const {
    const auto* filter = GetComponent<MeshFilter>();
    return filter && filter->SharedMesh() ? filter->SharedMesh()->GetBounds() : Bounds();
}

}  // namespace engine
