#include "engine/render/skinned_mesh_renderer.h"

#include <array>

#include "engine/scene/transform.h"

namespace engine {

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    if (mesh_) localBounds_ = mesh_->GetBounds();
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (!mesh_ || index < 0 || index >= mesh_->BlendShapeCount()) return 0.0f;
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
    target.Clear();
    if (!mesh_) return;
    const Mesh& source = *mesh_;

    std::vector<Vec3> positions = source.Vertices();
    std::vector<Vec3> normals = source.Normals();
    std::vector<Vec4> tangents = source.Tangents();
    for (int s = 0; s < source.BlendShapeCount(); ++s) {
        source.ApplyBlendShape(s, GetBlendShapeWeight(s), positions, &normals, &tangents);
    }

    const Transform* self = GetTransform();
    const Mat4 selfToWorld = self->LocalToWorldMatrix();
    const Mat4 worldToOutput = useScale ? glm::inverse(TRS(self->Position(), self->Rotation(), Vec3(1.0f)))
                                        : self->WorldToLocalMatrix();

    const auto& weights = source.BoneWeights();
    const auto& bindposes = source.Bindposes();
    const bool skinned = !weights.empty() && !bones_.empty();
    if (skinned) {
        // Per bone: mesh space to output space. A bone that cannot deform follows the renderer.
        const Mat4 fallback = worldToOutput * selfToWorld;
        std::vector<Mat4> skin(bones_.size(), fallback);
        for (std::size_t b = 0; b < bones_.size(); ++b) {
            const Transform* bone = bones_[b].Get();
            if (bone && b < bindposes.size())
                skin[b] = worldToOutput * bone->LocalToWorldMatrix() * bindposes[b];
        }
        auto matrixOf = [&](int index) -> const Mat4& {
            return index >= 0 && static_cast<std::size_t>(index) < skin.size()
                       ? skin[static_cast<std::size_t>(index)]
                       : fallback;
        };
        for (std::size_t v = 0; v < positions.size(); ++v) {
            const BoneWeight& bw = weights[v];
            const std::array<float, 4> w{bw.weight0, bw.weight1, bw.weight2, bw.weight3};
            const std::array<int, 4> idx{bw.boneIndex0, bw.boneIndex1, bw.boneIndex2, bw.boneIndex3};
            const float sum = w[0] + w[1] + w[2] + w[3];
            Mat4 m(0.0f);
            if (sum > 0.0f) {
                for (int k = 0; k < 4; ++k) {
                    if (w[static_cast<std::size_t>(k)] != 0.0f) {
                        m += matrixOf(idx[static_cast<std::size_t>(k)]) *
                             (w[static_cast<std::size_t>(k)] / sum);
                    }
                }
            } else {
                m = fallback;
            }
            positions[v] = Vec3(m * Vec4(positions[v], 1.0f));
            const Mat3 linear(m);
            if (v < normals.size()) {
                // Normals take the inverse transpose, so that a non-uniform scale keeps them perpendicular.
                const float det = glm::determinant(linear);
                const Mat3 normalMatrix = det != 0.0f ? glm::transpose(glm::inverse(linear)) : linear;
                const Vec3 n = normalMatrix * normals[v];
                const float length = glm::length(n);
                normals[v] = length > 1e-12f ? n / length : Vec3(0.0f);
            }
            if (v < tangents.size()) {
                const Vec3 t = linear * Vec3(tangents[v]);
                const float length = glm::length(t);
                tangents[v] = Vec4(length > 1e-12f ? t / length : Vec3(0.0f), tangents[v].w);
            }
        }
    } else if (useScale) {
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
