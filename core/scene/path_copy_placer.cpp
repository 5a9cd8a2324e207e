/*
 * Rebuilds a row of copies in one pass: it empties the holder, derives a spacing from the path's
 * length, then instantiates the template step by step. While auto-update is on, the path's changed
 * event triggers that pass. The other setters only store values, which show at the next pass.
 */
#include "core/scene/path_copy_placer.h"

#include <algorithm>

#include "core/scene/polyline_path.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {

void PathCopyPlacer::SetPath(PolylinePath* path) {
    // Must come before the Reset, because the listener is removed from whatever path_ refers to at
    // that moment.
    Unsubscribe();
    path_.Reset(path);
    if (autoUpdate_) {
        Subscribe();
        Place();
    }
}

void PathCopyPlacer::SetTemplate(engine::Prefab prefab) {
    template_ = std::move(prefab);
    hasTemplate_ = true;
}

void PathCopyPlacer::SetAutoUpdate(bool autoUpdate) {
    if (autoUpdate_ == autoUpdate) return;
    autoUpdate_ = autoUpdate;
    if (autoUpdate) {
        Subscribe();
    } else {
        Unsubscribe();
    }
}

void PathCopyPlacer::Subscribe() {
    // A nonzero id means already subscribed; a second listener would lay everything twice per
    // change.
    if (listener_ != 0 || !path_) return;
    engine::Ref<PathCopyPlacer> self(this);
    listener_ = path_->changed.AddListener([self] {
        if (PathCopyPlacer* placer = self.Get()) placer->Place();
    });
}

void PathCopyPlacer::Unsubscribe() {
    if (listener_ != 0) {
        if (PolylinePath* path = path_.Get()) path->changed.RemoveListener(listener_);
    }
    listener_ = 0;
}

void PathCopyPlacer::Place() {
    PolylinePath* path = path_.Get();
    engine::Transform* holder = holder_.Get();
    if (!path || !hasTemplate_ || !holder) return;
    // Backwards, since each immediate destruction shortens the child list.
    for (int i = holder->ChildCount() - 1; i >= 0; --i)
        engine::DestroyImmediate(holder->GetChild(i)->GetGameObject());
    const float length = path->Length();
    // Length 10 with 5 links gives 2; length 4 with 1000 links gives 0.004, raised to 0.1.
    spacing_ = std::max(kMinimumSpacing, length / static_cast<float>(links_));
    if (!(length > 0.0f)) return;
    for (int placed = 0;; ++placed) {
        // Counted, not summed, so that rounding cannot add a copy at the end.
        const float distance = posOffset_ + spacing_ * static_cast<float>(placed);
        // Strict, because the path wraps: a copy at the full length would land on the start again.
        if (!(distance < length)) break;
        if (placed == kMaxCopies) {
            engine::Log::Warning("Path copies on '{}' stop at {}", GetGameObject()->Name(), kMaxCopies);
            break;
        }
        engine::GameObject* copy = engine::Instantiate(template_, path->PointAtDistance(distance),
                                                       path->RotationAtDistance(distance), holder);
        engine::Transform* t = copy->GetTransform();
        t->SetLocalRotation(t->LocalRotation() * engine::Euler(rotOffset_));
    }
}

}  // namespace vexmold
