// On the local player's creature: the respawn key asks the server to kill the creature (with
// Suicide), when it is alive, the editor is not editing, and it is in no minigame or in one that
// is playing. The death handling then brings the creature back.
#pragma once

#include "engine/scene/behaviour.h"
#include "profile/keybindings/keybind.h"

namespace vexmold {

class CreatureHealth;

class CreatureRespawner : public engine::Behaviour {
public:
    bool CanRespawn() const;
    // The player's binding when the keybindings are loaded, else the default one.
    static Keybind RespawnKey();

protected:
    void Update() override;

private:
    CreatureHealth* Health() const;
};

}  // namespace vexmold
