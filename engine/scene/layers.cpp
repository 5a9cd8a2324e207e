/*
 * Keeps a name for each layer index and turns names into indices or bit masks, by linear search
 * from layer 0.
 */
#include "engine/scene/layers.h"

namespace engine {

LayerTable::LayerTable() {
    names_[kDefault] = "Default";
    names_[1] = "TransparentFX";
    names_[kIgnoreRaycast] = "Ignore Raycast";
    names_[kWater] = "Water";
    names_[kUI] = "UI";
}

int LayerTable::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so without this an empty name would match the first of
    // them, layer 3 by default.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        if (names_[i] == name) return i;
    }
    return -1;
}

std::string LayerTable::LayerToName(int layer) const {
    if (layer < 0 || layer >= kCount) return {};
    return names_[layer];
}

void LayerTable::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return;
    names_[layer] = std::move(name);
}

std::uint32_t LayerTable::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // "Water" and "UI" give 1 << 4 | 1 << 5 = 48.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

}  // namespace engine
