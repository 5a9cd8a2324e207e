// Draws a mesh deformed by bone transforms (up to four per vertex) and weighted blend shapes.
// The deformation can be baked on the CPU into another mesh (bounds, photos, mesh merging).
#pragma once

#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"

namespace engine {

class Transform;

class SkinnedMeshRenderer final : public Renderer {
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    // Also takes the mesh's bounds as the local bounds.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    // Bone i deforms the vertices weighted to index i, relative to the mesh's bind pose i.
    const std::vector<Ref<Transform>>& Bones() const { return bones_; }
    void SetBones(std::vector<Ref<Transform>> bones) { bones_ = std::move(bones); }
    Transform* RootBone() const { return rootBone_.Get(); }
    void SetRootBone(Transform* bone) { rootBone_ = bone; }

    // Weight of blend shape `index` of the mesh (0..100 usually); 0 for an index the mesh lacks.
    float GetBlendShapeWeight(int index) const;
    // Ignored for an index the mesh lacks.
    void SetBlendShapeWeight(int index, float weight);

    bool UpdateWhenOffscreen() const { return updateWhenOffscreen_; }
    void SetUpdateWhenOffscreen(bool value) { updateWhenOffscreen_ = value; }

    Bounds LocalBounds() const override { return localBounds_; }
    void SetLocalBounds(const Bounds& bounds) { localBounds_ = bounds; }

    // Writes the deformed mesh (blend shapes, then linear blend skinning) into `target`, in this
    // renderer's local space without its scale, or with it when `useScale`. A vertex whose bone is
    // missing, destroyed or has no bind pose follows this renderer instead. The target gets the
    // streams, submeshes and bounds, but no bone weights or blend shapes.
    void BakeMesh(Mesh& target, bool useScale = false) const;

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<Ref<Transform>> bones_;
    Ref<Transform> rootBone_;
    std::vector<float> blendShapeWeights_;
    bool updateWhenOffscreen_ = false;
    Bounds localBounds_;
};

}  // namespace engine
