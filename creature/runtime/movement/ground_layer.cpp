/*
 * Looks the ground layer up by name and, when that lookup comes back negative, gives layer 8 the
 * name.
 */
#include "creature/runtime/movement/ground_layer.h"

#include "engine/runtime/runtime.h"

namespace vexmold {

int GroundLayer(engine::Runtime& runtime) {
    engine::LayerTable& layers = runtime.Layers();
    const int named = layers.NameToLayer(kGroundLayerName);
    if (named >= 0) return named;
    layers.SetName(kDefaultGroundLayer, kGroundLayerName);
    return kDefaultGroundLayer;
}

}  // namespace vexmold
