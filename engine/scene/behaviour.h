// A component with the life cycle: Awake and OnEnable at creation (or on first activation),
// Start before its first update, FixedUpdate / Update / LateUpdate every frame, OnDisable and
// OnDestroy at the end. The runtime documents the exact order (runtime.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/scene/game_object.h"

namespace engine {

// The per-frame calls. A behaviour is visited only in the ones its class overrides.
enum class BehaviourPhase : unsigned char { FixedUpdate, Update, LateUpdate };
inline constexpr std::size_t kBehaviourPhaseCount = 3;

class Behaviour : public Component {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }
    // How many times OnDisable has run: work bound to one enabled period (routines) compares it
    // to tell that period from a later one.
    std::uint32_t DisableCount() const { return disableCount_; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Runtime;
    friend class GameObject;
    // The defaults tell the runtime the class does not override them, and it stops visiting the
    // behaviour in that phase. They are private so that no override can reach them by calling
    // its base, which would make a behaviour that does override look as if it did not.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    void LeavePhase(BehaviourPhase phase);

    void EngineActivate() override;
    void EngineDeactivate() override;
    void EngineDestroy() override;
    void RunEnable();
    void RunDisable();

    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    std::uint32_t disableCount_ = 0;
    std::size_t registryIndex_ = static_cast<std::size_t>(-1);
    std::array<std::size_t, kBehaviourPhaseCount> phaseIndex_{static_cast<std::size_t>(-1), static_cast<std::size_t>(-1),
                                                              static_cast<std::size_t>(-1)};
};

}  // namespace engine
