// Draws the mesh of the object's MeshFilter with the renderer's materials, one slot per submesh.
#pragma once

#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
public:
    // The mesh filter's mesh bounds; an empty box without a filter or mesh.
    Bounds LocalBounds() const override;
};

}  // namespace engine
