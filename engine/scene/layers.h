// The 32 named layers that physics and cameras filter by.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerTable {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;

    LayerTable();
    // -1 for a name no layer has.
    int NameToLayer(std::string_view name) const;
    // Empty for an unnamed or out-of-range layer.
    std::string LayerToName(int layer) const;
    void SetName(int layer, std::string name);
    // The mask of the named layers; unknown names add nothing.
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;

private:
    std::array<std::string, kCount> names_;
};

// Whether a layer mask (a camera's culling mask, a light's) takes the layer; out of range never.
constexpr bool InLayerMask(std::uint32_t mask, int layer) {
    return layer >= 0 && layer < LayerTable::kCount && ((mask >> layer) & 1u) != 0;
}

}  // namespace engine
