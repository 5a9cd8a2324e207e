// A mesh as data: vertex streams, submeshes of triangles, skinning (bone weights, bind poses)
// and blend shapes. Meshes are shared assets (std::shared_ptr); the renderer draws them later.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/scene/object.h"

namespace engine {

enum class IndexFormat { UInt16, UInt32 };

// Up to four bones influence a vertex; unused slots have weight 0.
struct BoneWeight {
    float weight0 = 0.0f;
    float weight1 = 0.0f;
    float weight2 = 0.0f;
    float weight3 = 0.0f;
    int boneIndex0 = 0;
    int boneIndex1 = 0;
    int boneIndex2 = 0;
    int boneIndex3 = 0;

    bool operator==(const BoneWeight&) const = default;
};

// One frame of a blend shape: the offsets it adds at full `weight`.
struct BlendShapeFrame {
    float weight = 100.0f;
    std::vector<Vec3> deltaVertices;
    std::vector<Vec3> deltaNormals;   // empty or one per vertex
    std::vector<Vec3> deltaTangents;  // empty or one per vertex
    // Every offset outside vertices [activeBegin, activeEnd) is zero, so applying the frame skips
    // them; Mesh::AddBlendShapeFrame finds the range (the default covers everything).
    std::size_t activeBegin = 0;
    std::size_t activeEnd = static_cast<std::size_t>(-1);
};

struct BlendShape {
    std::string name;
    std::vector<BlendShapeFrame> frames;  // by ascending weight
};

class Mesh final : public Object {
public:
    static constexpr int kUvChannels = 8;
    static constexpr std::uint32_t kMaxUInt16Index = 65535;

    explicit Mesh(std::string name = "Mesh") : Object(std::move(name)) {}

    int VertexCount() const { return static_cast<int>(vertices_.size()); }

    // Vertex streams. Setting positions with another count drops the other streams, the blend
    // shapes and any submesh that points past the new count; every other stream is empty or holds
    // one value per vertex (anything else is a programming error).
    const std::vector<Vec3>& Vertices() const { return vertices_; }
    void SetVertices(std::vector<Vec3> vertices);
    const std::vector<Vec3>& Normals() const { return normals_; }
    void SetNormals(std::vector<Vec3> normals);
    const std::vector<Vec4>& Tangents() const { return tangents_; }
    void SetTangents(std::vector<Vec4> tangents);
    const std::vector<Color>& Colors() const { return colors_; }
    void SetColors(std::vector<Color> colors);
    const std::vector<Vec2>& UV(int channel) const;
    void SetUVs(int channel, std::vector<Vec2> uvs);
    const std::vector<BoneWeight>& BoneWeights() const { return boneWeights_; }
    void SetBoneWeights(std::vector<BoneWeight> weights);
    const std::vector<Mat4>& Bindposes() const { return bindposes_; }
    void SetBindposes(std::vector<Mat4> bindposes) { bindposes_ = std::move(bindposes); }

    // Indices. UInt16 meshes hold no index above 65535.
    IndexFormat GetIndexFormat() const { return indexFormat_; }
    void SetIndexFormat(IndexFormat format);
    int SubMeshCount() const { return static_cast<int>(submeshes_.size()); }
    // Growing adds empty submeshes; shrinking drops the last ones.
    void SetSubMeshCount(int count);
    // Triangles of one submesh (three indices each, every index below the vertex count).
    void SetTriangles(std::vector<std::uint32_t> indices, int submesh = 0);
    const std::vector<std::uint32_t>& GetTriangles(int submesh) const;
    // All submeshes' triangles, in submesh order.
    std::vector<std::uint32_t> Triangles() const;
    std::size_t IndexCount() const;

    // Blend shapes.
    int BlendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    const std::vector<BlendShape>& BlendShapes() const { return blendShapes_; }
    // Adds a frame to the named shape (a new shape when there is none of that name). Frame weights
    // of one shape must rise; delta streams hold one value per vertex (normals and tangents may be empty).
    void AddBlendShapeFrame(std::string_view name, float weight, std::vector<Vec3> deltaVertices,
                            std::vector<Vec3> deltaNormals = {}, std::vector<Vec3> deltaTangents = {});
    // -1 when there is no shape of that name.
    int GetBlendShapeIndex(std::string_view name) const;
    const std::string& GetBlendShapeName(int index) const;
    int GetBlendShapeFrameCount(int index) const;
    float GetBlendShapeFrameWeight(int index, int frame) const;
    void ClearBlendShapes() { blendShapes_.clear(); }
    // Adds shape `index` at `weight` (0..100 is the usual range) to the given streams: the offsets
    // run linearly from none at weight 0 through each frame at its weight, and the outer pieces extend.
    void ApplyBlendShape(int index, float weight, std::vector<Vec3>& positions, std::vector<Vec3>* normals,
                         std::vector<Vec4>* tangents) const;

    const Bounds& GetBounds() const { return bounds_; }
    void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
    // The box of all vertices (empty box at the origin for no vertices).
    void RecalculateBounds();
    // Area-weighted smooth normals from the triangles; a vertex in no triangle gets (0, 0, 0).
    void RecalculateNormals();

    // Drops all vertex data, indices and blend shapes; the name stays.
    void Clear();

    // Rises with every change to what a draw uses (positions, normals, colours, UVs, indices),
    // so uploaded copies know when they are stale.
    std::uint64_t Version() const { return version_; }

private:
    void CheckStream(std::size_t size, const char* what) const;

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec4> tangents_;
    std::vector<Color> colors_;
    std::array<std::vector<Vec2>, kUvChannels> uvs_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Mat4> bindposes_;
    IndexFormat indexFormat_ = IndexFormat::UInt16;
    std::vector<std::vector<std::uint32_t>> submeshes_{1};
    std::vector<BlendShape> blendShapes_;
    Bounds bounds_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
