/*
 * Checks triangle meshes before accepting them and builds either a convex hull or a concave
 * triangle shape from them. Both SetMesh overloads end in the shared_ptr one, which holds the
 * checks that BuildShape relies on when it indexes vertices without testing. The concave shape
 * points into the mesh's own arrays, so it shares ownership of the mesh and outlives a later
 * SetMesh.
 */
#include "engine/physics/mesh_collider.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/physics/physics_state.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {

// The triangle arrays and tree a concave shape refers to, kept alive with the shape.
class ConcaveMeshShape final : public btScaledBvhTriangleMeshShape {
public:
    // The base class keeps only a raw pointer to the tree. It is initialised first, while `tree`
    // still owns the object, and moving the unique_ptr afterwards leaves the address unchanged.
    ConcaveMeshShape(std::shared_ptr<const CollisionMesh> mesh,
                     std::unique_ptr<btTriangleIndexVertexArray> arrays,
                     std::unique_ptr<btBvhTriangleMeshShape> tree, const btVector3& scale)
        : btScaledBvhTriangleMeshShape(tree.get(), scale),
          mesh_(std::move(mesh)),
          arrays_(std::move(arrays)),
          tree_(std::move(tree)) {}

private:
    // Each member refers to the one above it, and members are destroyed in reverse order, so the
    // tree goes before the arrays and the arrays before the mesh. Keep this order.
    std::shared_ptr<const CollisionMesh> mesh_;
    std::unique_ptr<btTriangleIndexVertexArray> arrays_;
    std::unique_ptr<btBvhTriangleMeshShape> tree_;
};

}  // namespace

bool MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = std::move(vertices);
    mesh->indices = std::move(indices);
    return SetMesh(std::shared_ptr<const CollisionMesh>(std::move(mesh)));
}

// Null is accepted: it clears the mesh and returns true. An empty index list also passes, and the
// collider then has no shape.
bool MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    const std::string name = GetGameObject() ? GetGameObject()->Name() : "";
    if (mesh) {
        if (mesh->indices.size() % 3 != 0) {
            Log::Error("Mesh collider '{}': {} indices do not make whole triangles", name,
                       mesh->indices.size());
            mesh.reset();
        } else {
            for (std::uint32_t index : mesh->indices) {
                // With 3 vertices, indices 0 to 2 pass and 3 is refused.
                if (index >= mesh->vertices.size()) {
                    Log::Error("Mesh collider '{}': index {} is past the {} vertices", name, index,
                               mesh->vertices.size());
                    mesh.reset();
                    break;
                }
            }
        }
        if (mesh) {
            for (const Vec3& v : mesh->vertices) {
                if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
                    Log::Error("Mesh collider '{}': a vertex is not finite", name);
                    mesh.reset();
                    break;
                }
            }
        }
        if (!mesh) {
            // A refused mesh also drops the previous one, and the world is told so that the old
            // shape does not linger.
            mesh_.reset();
            ShapeChanged();
            return false;
        }
    }
    mesh_ = std::move(mesh);
    ShapeChanged();
    return true;
}

void MeshCollider::SetConvex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale, bool dynamicBody) const {
    if (!mesh_ || mesh_->indices.empty()) return nullptr;
    if (convex_ || dynamicBody) {
        // Warns once per collider, however often the shape is rebuilt; choosing convex explicitly
        // never warns.
        if (!convex_ && !warnedHull_) {
            warnedHull_ = true;
            Log::Warning("Mesh collider '{}' moves with a body, so it collides as its convex hull",
                         GetGameObject()->Name());
        }
        auto hull = std::make_unique<btConvexHullShape>();
        // Going through the indices leaves out vertices that no triangle uses. The scale is baked
        // into the points, and `false` puts off the bounds update until recalcLocalAabb below.
        for (std::uint32_t index : mesh_->indices)
            hull->addPoint(ToBt(mesh_->vertices[index] * scale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        return hull;
    }
    // Bullet copies none of this data: the part only records pointers, counts and strides into
    // mesh_.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh_->indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh_->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_numVertices = static_cast<int>(mesh_->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh_->vertices.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    auto arrays = std::make_unique<btTriangleIndexVertexArray>();
    arrays->addIndexedMesh(part, PHY_INTEGER);
    auto tree = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
    // The tree is built from unscaled vertices, and the wrapper applies the scale on top.
    return std::make_unique<ConcaveMeshShape>(mesh_, std::move(arrays), std::move(tree), ToBt(scale));
}

}  // namespace engine
