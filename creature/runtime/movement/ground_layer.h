// The layer of walkable ground: pointer and tap targets and the grounded check look only at it.
#pragma once

#include <cstdint>

namespace engine {
class Runtime;
}

namespace vexmold {

inline constexpr const char* kGroundLayerName = "Ground";
// Used when no layer carries the name yet.
inline constexpr int kDefaultGroundLayer = 8;

// The ground layer's index, naming the default layer when no layer is named yet.
int GroundLayer(engine::Runtime& runtime);
inline std::uint32_t GroundLayerMask(engine::Runtime& runtime) { return 1u << GroundLayer(runtime); }

}  // namespace vexmold
