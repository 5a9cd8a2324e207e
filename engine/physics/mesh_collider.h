// A collider made of triangles. It takes a plain vertex and index list, so any mesh can feed it,
// and the mesh can be replaced later (a body that is baked again). Moving bodies need a convex
// shape: a concave mesh on a dynamic body collides as its convex hull.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

struct CollisionMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

class MeshCollider final : public Collider {
public:
    // Replaces the mesh. A mesh whose index count is not a multiple of three, whose indices leave
    // the vertex list or whose vertices are not finite is refused with an error and the
    // collider keeps no shape. Returns whether the mesh was taken.
    bool SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    bool SetMesh(std::shared_ptr<const CollisionMesh> mesh);
    const std::shared_ptr<const CollisionMesh>& Mesh() const { return mesh_; }
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool dynamicBody) const override;
    bool HasShape() const override { return mesh_ && !mesh_->indices.empty(); }

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
    mutable bool warnedHull_ = false;
};

}  // namespace engine
