// Lays copies of a template along a path, evenly spaced, under a holder object: chains,
// fences, rows of lamps. It lays them again whenever the path changes.
#pragma once

#include <cmath>

#include "engine/event/event.h"
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/prefab.h"

namespace vexmold {

class PolylinePath;

class PathCopyPlacer final : public engine::Behaviour {
public:
    // Spacing never falls below this.
    static constexpr float kMinimumSpacing = 0.1f;
    // Copies laid at most in one pass.
    static constexpr int kMaxCopies = 10000;

    PolylinePath* Path() const { return path_.Get(); }
    // Sets the path and, with auto-update on, follows its changes and lays the copies now.
    void SetPath(PolylinePath* path);
    const engine::Prefab* Template() const { return hasTemplate_ ? &template_ : nullptr; }
    void SetTemplate(engine::Prefab prefab);
    engine::Transform* Holder() const { return holder_.Get(); }
    void SetHolder(engine::Transform* holder) { holder_.Reset(holder); }
    int Links() const { return links_; }
    void SetLinks(int links) { links_ = links < 1 ? 1 : links; }
    // Recomputed by every pass.
    float Spacing() const { return spacing_; }
    float PosOffset() const { return posOffset_; }
    void SetPosOffset(float offset) { posOffset_ = std::isfinite(offset) ? offset : 0.0f; }
    engine::Vec3 RotOffset() const { return rotOffset_; }
    void SetRotOffset(const engine::Vec3& degrees) { rotOffset_ = degrees; }
    bool AutoUpdate() const { return autoUpdate_; }
    void SetAutoUpdate(bool autoUpdate);

    // Replaces the holder's children by copies along the path. Nothing without a path, a
    // template and a holder.
    void Place();

protected:
    void OnDestroy() override { Unsubscribe(); }

private:
    void Subscribe();
    void Unsubscribe();

    engine::Ref<PolylinePath> path_;
    engine::Prefab template_;
    bool hasTemplate_ = false;
    engine::Ref<engine::Transform> holder_;
    int links_ = 1;
    float spacing_ = 3.0f;
    float posOffset_ = 0.0f;
    engine::Vec3 rotOffset_{0.0f};
    bool autoUpdate_ = true;
    engine::ListenerId listener_ = 0;
};

}  // namespace vexmold
