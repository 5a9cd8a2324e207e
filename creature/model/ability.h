// An ability item: what a body part lets a creature do (jump, bite, glow ...), with a cooldown
// and an optional two-step use (prepare on press, perform on release). The kind names which
// behaviour runs it; its settings are that kind's values (forces, costs, sounds ...).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "creature/model/item.h"
#include "engine/scene/behaviour.h"
#include "profile/keybindings/keybind.h"

namespace vexmold {

// Whether a scripted cut-scene is playing in this runtime (the cinematics set it); abilities
// wait meanwhile. One per runtime: runtime.Get<CinematicPlayback>().
struct CinematicPlayback {
    bool playing = false;
};

class Ability : public Item {
public:
    explicit Ability(std::string id = "Ability") : Item(std::move(id)) {}

    int level = 0;
    // Text key of the localised name.
    std::string name;
    // Abilities sort by it, ascending.
    int priority = 0;
    // Keybind::None() marks a passive ability.
    Keybind performKeybind;
    float cooldown = 0.0f;
    // Used in two steps: prepared on key press, performed on release.
    bool prepare = false;
    std::string kind;
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();

    // The owning creature's ability component (empty until Setup, or once destroyed).
    engine::Behaviour* Owner() const { return owner_.Get(); }
    float CooldownTimeLeft() const { return cooldownTimeLeft_; }
    bool IsPrepared() const { return prepared_; }
    bool IsPassive() const { return performKeybind == Keybind::None(); }

    // False while a cut-scene plays; otherwise whether the owner component is enabled.
    virtual bool CanPerform() const;
    // Stores the owner and clears the cooldown and the preparation.
    virtual void Setup(engine::Behaviour* owner);
    virtual void ResetState();
    // Refused while the cooldown runs.
    bool TryPrepare();
    // Refused while the cooldown runs, or when it must be prepared first and is not.
    bool TryPerform();
    // The cooldown left shrinks by dt while above 0; otherwise it is set to 0.
    void Tick(float deltaTime);

    // Called every frame by the owner.
    virtual void OnUpdate() {}

    // The localised name's key (the interface localises it).
    std::string ToString() const { return name; }
    friend bool operator<(const Ability& a, const Ability& b) { return a.priority < b.priority; }

protected:
    virtual void OnSetup() {}
    virtual void OnPrepare() {}
    virtual void OnPerform() {}

private:
    engine::Ref<engine::Behaviour> owner_;
    float cooldownTimeLeft_ = 0.0f;
    bool prepared_ = false;
};

}  // namespace vexmold
