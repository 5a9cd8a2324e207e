/*
 * Builds the record of who caused damage from a network object; a null or unspawned one gives
 * none.
 */
#include "creature/runtime/health/inflicter.h"

#include "engine/net/network_object.h"

namespace vexmold {

Inflicter Inflicter::Of(const engine::NetworkObject* creature) {
    if (!creature || !creature->IsSpawned()) return None();
    return Inflicter{engine::NetworkObjectReference(creature), creature->OwnerClientId(),
                     creature->IsPlayerObject()};
}

}  // namespace vexmold
