// Procedural meshes of the built-in body parts: spheres, cones and tubes (straight or bent) and
// fans, placed and combined into one mesh; skinned limb tubes along a bone chain; and the
// stretch blend shapes that the editor's stretch tools drive.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "creature/model/transformation.h"
#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace vexmold {

enum class PartShapeKind { Sphere, Cone, Fan };

// One shape of a part. Cones and tubes run along +z from the origin; a fan lies in the xz plane,
// opening around +z; a sphere is centred on the origin. Then scale, rotation and position apply.
struct PartShape {
    PartShapeKind kind = PartShapeKind::Sphere;
    float radius = 0.1f;
    float length = 0.2f;      // cone
    float tipRadius = 0.0f;   // cone: equal to `radius` makes a tube
    float bend = 0.0f;        // cone: degrees the axis turns towards +y over the length
    int segments = 12;        // around the axis (sphere, cone)
    int rings = 6;            // along the axis (sphere, cone)
    float spread = 90.0f;     // fan: opening angle in degrees
    int blades = 5;           // fan
    float scallop = 0.3f;     // fan: how deep the edge dips between blades, 0..1
    float thickness = 0.01f;  // fan
    engine::Vec3 position{0.0f};
    engine::Vec3 rotation{0.0f};  // Euler degrees
    engine::Vec3 scale{1.0f};
    int material = 0;  // submesh (material slot)
};

struct LimbShape {
    int bones = 2;
    float boneLength = 0.2f;
    float radius = 0.05f;
    float tipRadius = 0.04f;
    int segments = 12;
    int ringsPerBone = 4;
};

// Bounds on shape parameters, so that sizes read from data cannot explode.
struct PartShapeLimits {
    static constexpr int kMinSegments = 3;
    static constexpr int kMaxSegments = 64;
    static constexpr int kMaxRings = 64;
    static constexpr int kMaxBlades = 32;
    static constexpr int kMaxBones = 8;
    static constexpr int kMaxShapes = 24;
};

// The shapes as one mesh with `submeshCount` submeshes (a shape's `material` picks its submesh).
std::shared_ptr<engine::Mesh> BuildShapeMesh(const std::vector<PartShape>& shapes, int submeshCount,
                                             std::string name);

// A tube over a chain of `bones` bones along +z, bone i starting at z = i * boneLength, each vertex
// weighted to at most two neighbouring bones. Blend shape i bulges bone i (LimbBulgeShapeName).
std::shared_ptr<engine::Mesh> BuildLimbMesh(const LimbShape& limb, std::string name);

std::string LimbBulgeShapeName(int bone);

// Names of the stretch shapes: two per axis, shrinking (negative) and lengthening (positive).
std::string_view StretchShapeName(int axis, bool positive);

// Adds the stretch shapes of every stretch axis in `transformations`: at full weight the
// positive shape doubles the part along the axis and the negative one halves it.
void AddStretchShapes(engine::Mesh& mesh, Transformation transformations);

}  // namespace vexmold
