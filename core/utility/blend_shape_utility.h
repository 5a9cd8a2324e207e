// Safe access to the blend-shape weights of a skinned mesh renderer: an index the mesh lacks is
// ignored, with one warning per renderer (for the first 20 renderers of a run).
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace engine {
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

namespace vexmold {

class BlendShapeUtility {
public:
    BlendShapeUtility() = delete;

    static constexpr int kMaxWarnedRenderers = 20;
    static constexpr const char* kPathSeparator = "/";
    static constexpr const char* kNoMeshText = "(no mesh)";

    // True when the renderer and its mesh exist and 0 <= index < the mesh's blend-shape count.
    static bool IsValidIndex(const engine::SkinnedMeshRenderer* renderer, int index);
    static void SetWeightSafe(engine::SkinnedMeshRenderer* renderer, int index, float weight);
    static float GetWeightSafe(const engine::SkinnedMeshRenderer* renderer, int index, float fallback);
    // The object names from the root down to `transform`, joined by kPathSeparator.
    static std::string HierarchyPath(const engine::Transform* transform);

    // The renderers warned about in one runtime (by instance id; 0 for a missing renderer).
    struct WarnedRenderers {
        std::set<std::uint64_t> ids;
    };
};

}  // namespace vexmold
