// The physics of one runtime, on Bullet: it steps at the fixed rate inside the frame loop, keeps
// bodies and transforms in step, answers queries, and tells behaviours of contacts and
// triggers after each step. The same sequence of inputs gives the same results.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "engine/math/math.h"
#include "engine/math/ray.h"
#include "engine/physics/physics_query.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/object.h"

class btCollisionObject;

namespace engine {

class Collider;
class HingeJoint;
class Rigidbody;
struct BodyState;
struct ColliderState;
struct WorldInternals;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Of(Runtime& runtime) { return runtime.Get<PhysicsWorld>(); }

    Vec3 Gravity() const { return gravity_; }
    void SetGravity(const Vec3& gravity);
    // Whether queries that leave it to the world see triggers (off by default).
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    // When on, every query first applies transform changes made since the last step. When off,
    // queries see colliders where the last step (or SyncTransforms) left them; colliders added,
    // removed or resized are always seen at once.
    bool AutoSyncTransforms() const { return autoSyncTransforms_; }
    void SetAutoSyncTransforms(bool on) { autoSyncTransforms_ = on; }

    // The collision matrix: whether colliders on the two layers meet at all.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Whether a pair of colliders meet; kept while both live.
    void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    bool GetIgnoreCollision(const Collider* a, const Collider* b) const;

    // One step of `seconds`: transforms into the world, the step, poses back into transforms,
    // then contact and trigger calls. The frame loop calls it at the fixed rate.
    void Simulate(float seconds);
    // Applies transform changes made by code to the world now.
    void SyncTransforms();

    // Casts a ray up to `maxDistance` (infinity for no limit); hits go to the collector.
    void Raycast(const Ray& ray, float maxDistance, HitCollector& collector, const QueryFilter& filter = {});
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                      const QueryFilter& filter = {});
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                       const QueryFilter& filter = {});
    // Sweeps a sphere along the ray. Colliders the sphere already overlaps at the start are not hit.
    void SphereCast(const Ray& ray, float radius, float maxDistance, HitCollector& collector,
                    const QueryFilter& filter = {});
    std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance = kInfinity,
                                         const QueryFilter& filter = {});
    // Colliders overlapping the volume, nearest first (by the distance from the centre to each
    // collider's surface), at most `results.size()` of them; returns how many were written.
    int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                      const QueryFilter& filter = {});
    int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                   std::span<Collider*> results, const QueryFilter& filter = {});
    bool CheckSphere(const Vec3& center, float radius, const QueryFilter& filter = {});

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Counts for tests and diagnostics.
    int BodyCount() const { return static_cast<int>(bodies_.size()); }
    int ColliderCount() const { return static_cast<int>(colliders_.size()); }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class HingeJoint;
    friend struct WorldInternals;
    struct PairKey {
        std::uint64_t a;
        std::uint64_t b;
        auto operator<=>(const PairKey&) const = default;
    };
    struct PairState {
        PairKey key;
        Ref<Collider> a;  // the one with the lower serial
        Ref<Collider> b;
        bool trigger = false;
    };

    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);
    void Register(HingeJoint* joint);
    void Unregister(HingeJoint* joint);
    void MarkStructureDirty() { structureDirty_ = pendingChanges_ = true; }
    void MarkBodyDirty(Rigidbody* body);
    void ColliderShapeChanged(Collider* collider);
    void FilterChanged() { filterDirty_ = pendingChanges_ = true; }
    void BodySettingsChanged(Rigidbody* body);
    void JointChanged(HingeJoint* joint);

    void Sync(bool transforms);
    void SyncStructure();
    void RebuildBody(Rigidbody* body);
    void SyncBodyFromTransform(Rigidbody* body);
    void SyncColliderFromTransform(Collider* collider);
    void PlaceStandalone(Collider* collider);
    void AddStandalone(Collider* collider);
    void RemoveStandalone(Collider* collider);
    void AddBodyToWorld(Rigidbody* body);
    void RemoveBodyFromWorld(Rigidbody* body);
    void RemoveJointConstraint(HingeJoint* joint);
    void BuildJoint(HingeJoint* joint);
    void ReinsertAll();
    void WriteBack();
    void ApplyInterpolation();
    void DispatchContacts();
    void QuerySync();

    bool ShouldCollide(const Collider& a, const Collider& b) const;
    bool ProxiesCollide(const btCollisionObject& a, const btCollisionObject& b) const;
    bool QueryAccepts(const Collider& collider, const QueryFilter& filter) const;
    int Overlap(void* shape, const Vec3& center, const Quat& rotation, std::span<Collider*> results,
                const QueryFilter& filter);
    float QueryLength(const Vec3& origin, float maxDistance) const;
    static bool ChildShapesCollide(const void* shapeA, const void* shapeB);

    Runtime& runtime_;
    std::unique_ptr<WorldInternals> bt_;
    Runtime::HookId stepHook_ = 0;
    Runtime::HookId interpolationHook_ = 0;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = false;
    bool autoSyncTransforms_ = false;
    std::array<std::uint32_t, 32> layerMatrix_;  // bit j of row i: layers i and j meet
    std::set<PairKey> ignoredPairs_;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<HingeJoint*> joints_;
    std::uint64_t nextSerial_ = 0;
    bool structureDirty_ = false;
    bool filterDirty_ = false;
    // Something changed that a query must see before it runs.
    bool pendingChanges_ = false;
    std::vector<PairState> pairs_;  // touching after the last step, by key
};

}  // namespace engine
