// The base of the animated hint pictures (a mouse or a finger that clicks, taps or drags): the
// picture, and where a target shows on the screen. Targets are interface elements or, with
// `inWorld`, scene objects seen through the main camera.
#pragma once

#include <functional>

#include "engine/math/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace vexmold {

class PointerHintBase : public engine::Behaviour {
public:
    engine::Image* GetImage() const { return image_.Get(); }
    // The target's position (zero without one); with `inWorld` its point on the screen through the
    // main camera, with z = 0.
    engine::Vec3 GetPosition(const engine::Ref<engine::Transform>& target, bool inWorld) const;
    bool IsPlaying() const { return routine_.IsRunning(); }

protected:
    void Awake() override;
    void OnEnable() override;

    // Starts the hint's routine now and again whenever the object is enabled.
    void Play(std::function<engine::Routine()> routine);
    // Calls `step` with the progress 0..1 every frame for `duration` seconds (once with 1 for 0 or less).
    engine::Routine Phase(float duration, std::function<void(float)> step);
    void SetScale(float scale);

private:
    engine::Ref<engine::Image> image_;
    std::function<engine::Routine()> make_;
    engine::RoutineHandle routine_;
};

}  // namespace vexmold
