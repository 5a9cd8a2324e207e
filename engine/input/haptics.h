// The device's vibration: a global switch and the pulses asked for while it is on. Silent here:
// each pulse is recorded (tests read them) rather than sent to a game controller's rumble.
// One per runtime: runtime.Get<Haptics>().
#pragma once

#include <vector>

namespace engine {

class Haptics {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    // Ignored while switched off; a strength outside 0..1 is clamped.
    void Vibrate(float strength, float seconds) {
        if (!enabled_ || !(seconds > 0.0f)) return;
        pulses_.push_back({strength < 0.0f ? 0.0f : strength > 1.0f ? 1.0f : strength, seconds});
    }
    struct Pulse {
        float strength;
        float seconds;
    };
    const std::vector<Pulse>& Pulses() const { return pulses_; }

private:
    bool enabled_ = true;
    std::vector<Pulse> pulses_;
};

}  // namespace engine
