/*
 * Holds the mesh and blend weights of a skinned renderer and bakes its current pose. BakeMesh
 * works on copies of the source streams: blend shapes are applied first, in mesh space, then one
 * matrix per bone takes the result to the output space.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/render/skinning_kernel.h"
#include "engine/scene/transform.h"

namespace engine {

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // A null mesh leaves the old bounds in place, while a non-null one replaces a box given to
    // SetLocalBounds.
    if (mesh_) localBounds_ = mesh_->GetBounds();
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (!mesh_ || index < 0 || index >= mesh_->BlendShapeCount()) return 0.0f;
    // The list grows only to the highest index set, so a valid shape past its end reads as 0.
    // Setting index 3 first makes four entries, the other three 0.
    return static_cast<std::size_t>(index) < blendShapeWeights_.size()
               ? blendShapeWeights_[static_cast<std::size_t>(index)]
               : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!mesh_ || index < 0 || index >= mesh_->BlendShapeCount()) return;
    if (blendShapeWeights_.size() <= static_cast<std::size_t>(index))
        blendShapeWeights_.resize(static_cast<std::size_t>(index) + 1, 0.0f);
    blendShapeWeights_[static_cast<std::size_t>(index)] = weight;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& target, bool useScale) const {
    // `target` must not be the shared mesh, which would be emptied before it is read.
    target.Clear();
    if (!mesh_) return;
    const Mesh& source = *mesh_;

    std::vector<Vec3> positions = source.Vertices();
    std::vector<Vec3> normals = source.Normals();
    std::vector<Vec4> tangents = source.Tangents();
    const auto& shapes = source.BlendShapes();
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        ApplyBlendShape(shapes[s], GetBlendShapeWeight(static_cast<int>(s)), positions, normals, tangents);
    }

    const Transform* self = GetTransform();
    const auto& weights = source.BoneWeights();
    if (!weights.empty() && !bones_.empty()) {
        // Bones place vertices in world space and this matrix brings them back. The full inverse
        // takes the renderer's scale out, the unit-scale one leaves it in: at scale 2, an
        // undeformed point at x = 1 ends at 1 or at 2.
        const Mat4 worldToOutput = useScale
                                       ? glm::inverse(TRS(self->Position(), self->Rotation(), Vec3(1.0f)))
                                       : self->WorldToLocalMatrix();
        // Per bone: mesh space to output space. A bone that cannot deform follows the renderer.
        const Mat4 fallback = worldToOutput * self->LocalToWorldMatrix();
        const auto& bindposes = source.Bindposes();
        std::vector<Mat4> skin(bones_.size(), fallback);
        for (std::size_t b = 0; b < bones_.size(); ++b) {
            const Transform* bone = bones_[b].Get();
            if (bone && b < bindposes.size())
                skin[b] = worldToOutput * bone->LocalToWorldMatrix() * bindposes[b];
        }
        SkinVertices(weights, skin, fallback, positions, normals, tangents);
    } else if (useScale) {
        // Without skinning the positions are still in local space, so only the scale has to be
        // added.
        const Vec3 scale = self->LossyScale();
        for (Vec3& p : positions) p *= scale;
    }

    target.SetVertices(std::move(positions));
    target.SetNormals(std::move(normals));
    target.SetTangents(std::move(tangents));
    target.SetColors(source.Colors());
    for (int c = 0; c < Mesh::kUvChannels; ++c) target.SetUVs(c, source.UV(c));
    target.SetIndexFormat(source.GetIndexFormat());
    target.SetSubMeshCount(source.SubMeshCount());
    for (int s = 0; s < source.SubMeshCount(); ++s) target.SetTriangles(source.GetTriangles(s), s);
    target.RecalculateBounds();
}

}  // namespace engine
