// The network transform of a player's creature: its owner decides the pose (the other peers
// blend to what it sends, or jump to it after a teleport).
#pragma once

#include "engine/net/network_transform.h"

namespace vexmold {

class OwnerNetworkTransform final : public engine::NetworkTransform {
protected:
    bool OnIsServerAuthoritative() const override { return false; }
};

}  // namespace vexmold
