// What a physics query looks at (layer mask, triggers, a custom test) and what it hands back:
// hits go to a collector, so one raycast serves the closest hit, all hits and "any hit at all".
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/layers.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
// Every layer but "Ignore Raycast": what a query looks at when not told otherwise.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << LayerTable::kIgnoreRaycast);

enum class QueryTriggerInteraction {
    UseGlobal,  // the world's QueriesHitTriggers setting
    Ignore,
    Collide,
};

struct QueryFilter {
    std::uint32_t layerMask = kDefaultRaycastLayers;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
    // Further test per collider; empty accepts every collider that passes the mask.
    std::function<bool(const Collider&)> accept;
};

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    // Along the ray; for a sphere cast, how far the sphere's centre travelled.
    float distance = 0.0f;
    Collider* collider = nullptr;
    // The triangle of a mesh collider that was hit, else -1.
    int triangleIndex = -1;

    Rigidbody* GetRigidbody() const;
    Transform* GetTransform() const;
};

// Receives the hits of one cast, in no particular order.
class HitCollector {
public:
    virtual ~HitCollector() = default;
    // Takes a hit and returns the distance up to which the cast should keep looking:
    // the hit's own distance for "closest", the cast's length for "all", 0 to stop.
    virtual float Add(const RaycastHit& hit, float castLength) = 0;
    // True when further hits cannot change the answer.
    virtual bool Done() const { return false; }
};

class ClosestHitCollector final : public HitCollector {
public:
    float Add(const RaycastHit& hit, float /*castLength*/) override {
        if (!hit_ || hit.distance < hit_->distance) hit_ = hit;
        return hit_->distance;
    }
    const std::optional<RaycastHit>& Hit() const { return hit_; }

private:
    std::optional<RaycastHit> hit_;
};

class AllHitsCollector final : public HitCollector {
public:
    float Add(const RaycastHit& hit, float castLength) override {
        hits_.push_back(hit);
        return castLength;
    }
    // Sorted by distance, nearest first.
    std::vector<RaycastHit> TakeSorted() {
        std::stable_sort(hits_.begin(), hits_.end(),
                         [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        return std::move(hits_);
    }

private:
    std::vector<RaycastHit> hits_;
};

class AnyHitCollector final : public HitCollector {
public:
    float Add(const RaycastHit& hit, float /*castLength*/) override {
        if (!hit_) hit_ = hit;
        return 0.0f;
    }
    bool Done() const override { return hit_.has_value(); }
    bool Found() const { return hit_.has_value(); }
    const std::optional<RaycastHit>& Hit() const { return hit_; }

private:
    std::optional<RaycastHit> hit_;
};

}  // namespace engine
