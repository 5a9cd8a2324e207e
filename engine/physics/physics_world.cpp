/*
 * Runs rigid body physics for a scene on top of Bullet. Components register here and mark what
 * changed; Sync then brings structure, shapes, bodies, poses and joints into Bullet in that order.
 * A step syncs, applies drag, lets Bullet solve, writes poses back to the transforms and only then
 * tells handlers which pairs began, went on or ended touching. Queries sync what is pending and
 * pass Bullet's results through a filter. Shared state hangs on each component: Bullet objects
 * carry a pointer to their owner, and the last written pose tells a move by code from one by
 * physics.
 */
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Each Bullet object added to the world points back at the ProxyOwner inside its component's
// state. An object without one, such as the probe of an overlap query, gives null, and callers
// take that as not being a collider of the scene.
const ProxyOwner* OwnerOf(const btCollisionObject* object) {
    return object ? static_cast<const ProxyOwner*>(object->getUserPointer()) : nullptr;
}

// These three dereference at once, so the component must have been registered at least once.
// Unregistering keeps the state, which lets contact dispatch still read a collider that has just
// been disabled.
ColliderState& StateOf(const Collider& c) { return *PhysicsAccess::State(c); }
BodyState& StateOf(const Rigidbody& b) { return *PhysicsAccess::State(b); }
JointState& StateOf(const HingeJoint& j) { return *PhysicsAccess::State(j); }

// Which collider of a body a contact or hit belongs to. Compound children report their index;
// a triangle mesh inside a compound reports its triangle instead.
Collider* ColliderOfBody(const BodyState& body, int index, bool indexIsChild) {
    if (body.colliders.empty()) return nullptr;
    // Without a compound the body has one collider as its shape, so the index, perhaps a triangle
    // number, says nothing about which collider it is.
    if (!body.compound) return body.colliders.front();
    if (indexIsChild && index >= 0 && index < static_cast<int>(body.colliders.size())) {
        return body.colliders[static_cast<std::size_t>(index)];
    }
    for (Collider* c : body.colliders) {
        if (dynamic_cast<MeshCollider*>(c)) return c;
    }
    return body.colliders.front();
}

Collider* ResolveCollider(const ProxyOwner* owner, int index, bool indexIsChild) {
    if (!owner) return nullptr;
    if (owner->collider) return owner->collider;
    if (owner->body) return ColliderOfBody(StateOf(*owner->body), index, indexIsChild);
    return nullptr;
}

// Every collider a collision object stands for.
template <class Visit>
bool AnyColliderOf(const ProxyOwner* owner, Visit visit) {
    if (!owner) return false;
    if (owner->collider) return visit(*owner->collider);
    if (owner->body) {
        for (Collider* c : StateOf(*owner->body).colliders) {
            if (visit(*c)) return true;
        }
    }
    return false;
}

// setActivationState leaves an object in DISABLE_DEACTIVATION where it is, so the state is forced.
// Clearing the timer on waking keeps old idle time from putting the object straight back to sleep.
void ApplyActivation(btCollisionObject& object, int state) {
    object.forceActivationState(state);
    if (state == ACTIVE_TAG) object.setDeactivationTime(0.0f);
}

Vec3 VelocityAt(const BodyState* body, const Vec3& point) {
    if (!body) return Vec3(0.0f);
    // The speed of a point on a turning body is v + ω × r. With v = 0, ω = (0, 0, 2) and r = (1,
    // 0, 0) that gives (0, 2, 0). The velocities are those stored by Simulate before the solver
    // ran; afterwards the impact would already be gone from them.
    return body->stepLinearVelocity + glm::cross(body->stepAngularVelocity, point - body->currentPosition);
}

struct RawContact {
    Vec3 point;
    Vec3 normal;  // from b towards a
    float separation;
    float impulse;
};

// One touching point of a pair, as found in Bullet's manifolds.
struct Touch {
    // Serials of a and b, the smaller one first, so a pair has the same key whichever way round
    // Bullet lists it. They also make the order of calls independent of memory addresses.
    std::uint64_t keyA;
    std::uint64_t keyB;
    Collider* a;
    Collider* b;
    bool trigger;
    bool hasContact;
    RawContact contact;
};

enum class Phase { Enter, Stay, Exit };

struct PendingCall {
    Phase phase;
    bool trigger;
    // References rather than pointers, because an earlier handler in the same batch may destroy
    // either collider before this call is made.
    Ref<Collider> a;
    Ref<Collider> b;
    // A range in the shared contact list, kept as an index since that list still grows while calls
    // are being queued. Exit calls have an empty range.
    std::size_t firstContact;
    std::size_t contactCount;
};

}  // namespace

// The Bullet world and the broadphase filter that asks us whether two objects meet.
struct WorldInternals {
    struct Filter final : btOverlapFilterCallback {
        const PhysicsWorld* world = nullptr;
        // Bound to ProxiesCollide when the world is set up. Bullet asks when two bounding boxes
        // begin to overlap and then caches the pair; a later rule change is only seen after the
        // objects are inserted again.
        bool (PhysicsWorld::*test)(const btCollisionObject&, const btCollisionObject&) const = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
            const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
            if (!objectA || !objectB || !OwnerOf(objectA) || !OwnerOf(objectB)) {
                // Query objects of our own (overlap tests) meet everything; the query filters.
                return true;
            }
            return (world->*test)(*objectA, *objectB);
        }
    };

    // Declaration order matters: the Bullet world comes after the dispatcher, broadphase, solver
    // and configuration that it refers to, so it is destroyed before them.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    Filter filter;
    // Reused from step to step, so that contact calls do not allocate once warmed up.
    std::vector<Touch> touches;
    std::vector<RawContact> contacts;
    std::vector<PendingCall> calls;
    std::vector<PhysicsWorld::PairState> nextPairs;
};

// ---------------------------------------------------------------------------------------------
// Set-up

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime), bt_(std::make_unique<WorldInternals>()) {
    layerMatrix_.fill(0xFFFFFFFFu);
    bt_->filter.world = this;
    bt_->filter.test = &PhysicsWorld::ProxiesCollide;
    bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
    bt_->world.setGravity(ToBt(gravity_));
    // Static colliders only move when we move them, and then we update their bounds.
    bt_->world.setForceUpdateAllAabbs(false);
    // Children of compound bodies are filtered pair by pair, like single colliders.
    gCompoundChildShapePairCallback = [](const btCollisionShape* a, const btCollisionShape* b) {
        return ChildShapesCollide(a, b);
    };
    // Bullet holds these two callbacks as globals, common to all worlds in the process. They
    // therefore capture no world; ChildShapesCollide finds it through the collider behind the
    // shape.
    gCompoundCompoundChildShapePairCallback = gCompoundChildShapePairCallback;
    stepHook_ = runtime_.AddFrameHook(FramePhase::FixedStep,
                                      [this] { Simulate(runtime_.GetTime().FixedDeltaTime()); });
    // First among the update hooks: what LateUpdate and the renderer see is already blended.
    interpolationHook_ = runtime_.AddFrameHook(
        FramePhase::Update, [this] { ApplyInterpolation(); }, -1000);
}

PhysicsWorld::~PhysicsWorld() {
    runtime_.RemoveFrameHook(stepHook_);
    runtime_.RemoveFrameHook(interpolationHook_);
    // Components normally leave before the world; anything still here is detached from Bullet.
    for (HingeJoint* joint : joints_) RemoveJointConstraint(joint);
    for (Rigidbody* body : bodies_) RemoveBodyFromWorld(body);
    for (Collider* collider : colliders_) RemoveStandalone(collider);
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    if (!IsFinite(gravity)) {
        Log::Error("Gravity must be finite");
        return;
    }
    gravity_ = gravity;
    bt_->world.setGravity(ToBt(gravity));
    // Bodies are flagged to ignore the world's gravity, so each one is given the new value itself.
    // That call also wakes it; a sleeping body would otherwise hang where it is.
    for (Rigidbody* body : bodies_) BodySettingsChanged(body);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
        Log::Error("Layer pair {} / {} is out of range", layerA, layerB);
        return;
    }
    const auto setBit = [ignore](std::uint32_t& row, int bit) {
        if (ignore) {
            row &= ~(1u << bit);
        } else {
            row |= 1u << bit;
        }
    };
    // Both rows are written so that the matrix stays symmetric and one lookup is enough. Ignoring
    // 8 and 9 clears bit 9 in row 8 and bit 8 in row 9; for a layer with itself both calls touch
    // the same bit.
    setBit(layerMatrix_[static_cast<std::size_t>(layerA)], layerB);
    setBit(layerMatrix_[static_cast<std::size_t>(layerB)], layerA);
    FilterChanged();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return false;
    return (layerMatrix_[static_cast<std::size_t>(layerA)] & (1u << layerB)) == 0;
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) return;
    // Smaller id first, so (a, b) and (b, a) give one entry. The rule hangs on instance ids and
    // not on registration, so it stays in force when a collider leaves the world and comes back.
    const PairKey key{std::min(a->InstanceId(), b->InstanceId()), std::max(a->InstanceId(), b->InstanceId())};
    if (ignore) {
        ignoredPairs_.insert(key);
    } else {
        ignoredPairs_.erase(key);
    }
    FilterChanged();
}

bool PhysicsWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
    if (!a || !b) return false;
    return ignoredPairs_.contains(
        {std::min(a->InstanceId(), b->InstanceId()), std::max(a->InstanceId(), b->InstanceId())});
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::Register(Collider* collider) {
    if (!collider->state_) collider->state_ = std::make_unique<ColliderState>();
    ColliderState& state = *collider->state_;
    if (state.registered) return;
    state.world = this;
    // Given once and kept when the collider is unregistered. A collider switched off and on again
    // keeps its place in compounds and in the order of contact calls, even though it moves to the
    // end of colliders_.
    if (state.serial == 0) state.serial = ++nextSerial_;
    state.registered = true;
    state.shapeDirty = true;
    state.body = nullptr;
    state.cachedParent = collider->GetTransform()->Parent();
    state.layer = collider->GetGameObject()->Layer();
    state.owner = ProxyOwner{collider, nullptr};
    colliders_.push_back(collider);
    structureDirty_ = pendingChanges_ = true;
}

void PhysicsWorld::Unregister(Collider* collider) {
    if (!collider->state_ || !collider->state_->registered) return;
    ColliderState& state = *collider->state_;
    state.registered = false;
    if (state.body) {
        BodyState& body = StateOf(*state.body);
        if (std::find(body.colliders.begin(), body.colliders.end(), collider) != body.colliders.end()) {
            // The body's shape refers to this collider's: take it out of Bullet before the shape goes.
            RemoveBodyFromWorld(state.body);
            body.body->setCollisionShape(body.empty.get());
            if (body.compound) body.compound.reset();
            std::erase(body.colliders, collider);
        }
        body.dirty = true;
        state.body = nullptr;
    }
    RemoveStandalone(collider);
    // Bullet holds plain pointers to object and shape, so they are freed only after the object has
    // left the world, and the shape goes before its helper and data.
    state.object.reset();
    state.shape.reset();
    state.shapeHelper.reset();
    state.shapeData.reset();
    state.shapeDirty = true;
    std::erase(colliders_, collider);
    structureDirty_ = pendingChanges_ = true;
}

void PhysicsWorld::Register(Rigidbody* rigidbody) {
    if (!rigidbody->state_) rigidbody->state_ = std::make_unique<BodyState>();
    BodyState& state = *rigidbody->state_;
    if (state.registered) return;
    state.registered = true;
    state.owner = ProxyOwner{nullptr, rigidbody};
    Transform* transform = rigidbody->GetTransform();
    const Vec3 position = transform->Position();
    const Quat rotation = transform->Rotation();
    if (!state.empty) state.empty = std::make_unique<btEmptyShape>();
    if (!state.body) {
        // No motion state is passed: poses travel through SyncBodyFromTransform and WriteBack
        // instead. The body starts on an empty shape, since its colliders are gathered only later,
        // in Sync.
        btRigidBody::btRigidBodyConstructionInfo info(rigidbody->mass_, nullptr, state.empty.get());
        state.body = std::make_unique<btRigidBody>(info);
        state.body->setUserPointer(&state.owner);
        // Without this flag, adding the body to the world would overwrite its own gravity with the
        // world's, and bodies with gravity switched off would fall.
        state.body->setFlags(state.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    state.body->setWorldTransform(ToBt(position, rotation));
    state.body->setInterpolationWorldTransform(state.body->getWorldTransform());
    state.body->setLinearVelocity(ToBt(rigidbody->velocity_));
    state.body->setAngularVelocity(ToBt(rigidbody->angularVelocity_));
    // All poses start equal, so the first sync does not take the current place for a move by code
    // and the first blend has no stale pose to come from.
    state.writtenPosition = state.previousPosition = state.currentPosition = position;
    state.writtenRotation = state.previousRotation = state.currentRotation = rotation;
    state.layer = rigidbody->GetGameObject()->Layer();
    state.dirty = true;
    state.hasTarget = false;
    bodies_.push_back(rigidbody);
    structureDirty_ = pendingChanges_ = true;
}

void PhysicsWorld::Unregister(Rigidbody* rigidbody) {
    if (!rigidbody->state_ || !rigidbody->state_->registered) return;
    BodyState& state = *rigidbody->state_;
    // Keep its motion for when it comes back.
    rigidbody->velocity_ = FromBt(state.body->getLinearVelocity());
    rigidbody->angularVelocity_ = FromBt(state.body->getAngularVelocity());
    // Constraints hold references to the btRigidBody, so a joint with this body on either end is
    // taken down before the body leaves. Marking it dirty makes the next Sync try to build it
    // again.
    for (HingeJoint* joint : joints_) {
        JointState& js = StateOf(*joint);
        if (js.bodyA == rigidbody || js.bodyB == rigidbody) {
            RemoveJointConstraint(joint);
            js.dirty = true;
        }
    }
    RemoveBodyFromWorld(rigidbody);
    state.body->setCollisionShape(state.empty.get());
    state.compound.reset();
    for (Collider* c : state.colliders) StateOf(*c).body = nullptr;
    // The body's list covers solid colliders only; this pass also clears triggers carried by the
    // body. The solid ones are now outside Bullet without a body, and the next Sync finds them
    // another one or adds them as static objects.
    for (Collider* c : colliders_) {
        if (StateOf(*c).body == rigidbody) StateOf(*c).body = nullptr;
    }
    state.colliders.clear();
    state.registered = false;
    std::erase(bodies_, rigidbody);
    structureDirty_ = pendingChanges_ = true;
}

void PhysicsWorld::Register(HingeJoint* joint) {
    if (!joint->state_) joint->state_ = std::make_unique<JointState>();
    if (joint->state_->registered) return;
    joint->state_->registered = true;
    joint->state_->dirty = true;
    joints_.push_back(joint);
}

void PhysicsWorld::Unregister(HingeJoint* joint) {
    if (!joint->state_ || !joint->state_->registered) return;
    RemoveJointConstraint(joint);
    joint->state_->registered = false;
    std::erase(joints_, joint);
}

void PhysicsWorld::MarkBodyDirty(Rigidbody* body) {
    if (body && body->state_ && body->state_->registered) body->state_->dirty = pendingChanges_ = true;
}

void PhysicsWorld::ColliderShapeChanged(Collider* collider) {
    if (!collider->state_ || !collider->state_->registered) return;
    // Only flagged: the next Sync rebuilds the shape even when it does not read transforms, so a
    // query sees a resized collider at once.
    collider->state_->shapeDirty = pendingChanges_ = true;
}

void PhysicsWorld::JointChanged(HingeJoint* joint) {
    if (!joint->state_ || !joint->state_->registered) return;
    JointState& state = *joint->state_;
    btHingeConstraint* c = state.constraint.get();
    if (!c) return;
    if (joint->useLimits_) {
        c->setLimit(glm::radians(joint->minAngle_), glm::radians(joint->maxAngle_));
    } else {
        c->setLimit(1.0f, -1.0f);  // low above high: free
    }
    // Bullet's motor limit is an impulse per step, so the force is multiplied by the step length:
    // 100 at 0.02 s becomes 2.
    c->enableAngularMotor(joint->useMotor_, glm::radians(joint->motorVelocity_),
                          joint->motorForce_ * runtime_.GetTime().FixedDeltaTime());
    if (state.bodyA) StateOf(*state.bodyA).body->activate(true);
    if (state.bodyB) StateOf(*state.bodyB).body->activate(true);
}

// Settings a body can take without being rebuilt.
void PhysicsWorld::BodySettingsChanged(Rigidbody* rigidbody) {
    if (!rigidbody->state_ || !rigidbody->state_->registered) return;
    btRigidBody& body = *rigidbody->state_->body;
    const bool dynamic = !rigidbody->kinematic_;
    body.setGravity(dynamic && rigidbody->useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
    const std::uint32_t f = rigidbody->constraints_;
    body.setLinearFactor(btVector3((f & kFreezePositionX) ? 0.0f : 1.0f, (f & kFreezePositionY) ? 0.0f : 1.0f,
                                   (f & kFreezePositionZ) ? 0.0f : 1.0f));
    body.setAngularFactor(btVector3((f & kFreezeRotationX) ? 0.0f : 1.0f,
                                    (f & kFreezeRotationY) ? 0.0f : 1.0f,
                                    (f & kFreezeRotationZ) ? 0.0f : 1.0f));
    // Bullet sleeps on speeds; the threshold is an energy per unit mass, ½ v².
    const float speed = std::sqrt(2.0f * std::max(rigidbody->sleepThreshold_, 0.0f));
    // For a threshold of 0.005 that is √0.01 = 0.1, used for both the linear and the angular
    // limit.
    body.setSleepingThresholds(speed, speed);
    if (dynamic) {
        // A threshold of zero or less means the body must not sleep at all. The way back is taken
        // only from that state, so the idle timer of an ordinary body is not reset here. Kinematic
        // bodies keep what RebuildBody gave them.
        if (rigidbody->sleepThreshold_ <= 0.0f) {
            ApplyActivation(body, DISABLE_DEACTIVATION);
        } else if (body.getActivationState() == DISABLE_DEACTIVATION) {
            ApplyActivation(body, ACTIVE_TAG);
        }
    }
    body.activate(true);
}

// ---------------------------------------------------------------------------------------------
// Filtering

bool PhysicsWorld::ShouldCollide(const Collider& a, const Collider& b) const {
    const ColliderState& sa = StateOf(a);
    const ColliderState& sb = StateOf(b);
    if (&a == &b) return false;
    // Uses the layer stored at the last sync, not the live one. A changed layer takes effect
    // together with the re-insertion that lets Bullet form its pairs again.
    if ((layerMatrix_[static_cast<std::size_t>(sa.layer)] & (1u << sb.layer)) == 0) return false;
    if (!ignoredPairs_.empty() && ignoredPairs_.contains({std::min(a.InstanceId(), b.InstanceId()),
                                                          std::max(a.InstanceId(), b.InstanceId())})) {
        return false;
    }
    if (sa.body && sa.body == sb.body) return false;
    if (!a.IsTrigger() && !b.IsTrigger()) {
        // Contacts need something that moves by physics.
        return (sa.body && !sa.body->IsKinematic()) || (sb.body && !sb.body->IsKinematic());
    }
    // Triggers report what moves through them, kinematic bodies included.
    return sa.body || sb.body;
}

bool PhysicsWorld::ProxiesCollide(const btCollisionObject& a, const btCollisionObject& b) const {
    const ProxyOwner* oa = OwnerOf(&a);
    const ProxyOwner* ob = OwnerOf(&b);
    // A coarse test: one pair of colliders that may meet is enough to let two whole objects
    // through. A body with its box on an ignored layer and a foot on another must still reach the
    // ground with the foot; ChildShapesCollide and DispatchContacts then sort out the single
    // colliders.
    return AnyColliderOf(oa, [&](const Collider& ca) {
        return AnyColliderOf(ob, [&](const Collider& cb) { return ShouldCollide(ca, cb); });
    });
}

bool PhysicsWorld::ChildShapesCollide(const void* shapeA, const void* shapeB) {
    const auto* a =
        static_cast<const Collider*>(static_cast<const btCollisionShape*>(shapeA)->getUserPointer());
    const auto* b =
        static_cast<const Collider*>(static_cast<const btCollisionShape*>(shapeB)->getUserPointer());
    // Shapes without a collider behind them, such as an empty shape or the shape of an overlap
    // probe, are let through; an overlap query filters its own results afterwards.
    if (!a || !b || !a->state_ || !b->state_ || !a->state_->world) return true;
    return a->state_->world->ShouldCollide(*a, *b);
}

bool PhysicsWorld::QueryAccepts(const Collider& collider, const QueryFilter& filter) const {
    // Queries read the live layer, unlike ShouldCollide, and take no notice of the layer matrix or
    // of ignored pairs. The caller's own predicate comes last and is asked only about colliders
    // that passed the mask and the trigger rule.
    const int layer = collider.GetGameObject()->Layer();
    if ((filter.layerMask & (1u << layer)) == 0) return false;
    if (collider.IsTrigger()) {
        const bool hit = filter.triggers == QueryTriggerInteraction::Collide ||
                         (filter.triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
        if (!hit) return false;
    }
    return !filter.accept || filter.accept(collider);
}

// ---------------------------------------------------------------------------------------------
// Keeping Bullet in line with the scene

void PhysicsWorld::AddStandalone(Collider* collider) {
    ColliderState& state = StateOf(*collider);
    if (state.inWorld || !state.shape) return;
    if (!state.object) {
        state.object = std::make_unique<btCollisionObject>();
        state.object->setUserPointer(&state.owner);
    }
    btCollisionObject& object = *state.object;
    object.setCollisionShape(state.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    object.setFriction(collider->Friction());
    object.setRestitution(collider->Bounciness());
    object.setWorldTransform(ToBt(state.placedPosition, state.placedRotation));
    // A trigger carried by a body is checked every step; other static objects only when
    // something active comes near.
    ApplyActivation(object, state.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // These group and mask values do not decide which objects meet: with an overlap callback
    // installed the pair cache asks that instead, and queries use their own needsCollision.
    bt_->world.addCollisionObject(&object, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
    state.inWorld = true;
}

void PhysicsWorld::RemoveStandalone(Collider* collider) {
    ColliderState* state = PhysicsAccess::State(*collider);
    if (!state || !state->inWorld) return;
    bt_->world.removeCollisionObject(state->object.get());
    state->inWorld = false;
}

void PhysicsWorld::AddBodyToWorld(Rigidbody* rigidbody) {
    BodyState& state = StateOf(*rigidbody);
    if (state.inWorld) return;
    bt_->world.addRigidBody(state.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    state.inWorld = true;
}

void PhysicsWorld::RemoveBodyFromWorld(Rigidbody* rigidbody) {
    BodyState* state = PhysicsAccess::State(*rigidbody);
    if (!state || !state->inWorld) return;
    bt_->world.removeRigidBody(state->body.get());
    state->inWorld = false;
}

void PhysicsWorld::SyncStructure() {
    structureDirty_ = false;
    for (Collider* collider : colliders_) {
        ColliderState& state = StateOf(*collider);
        Rigidbody* found = nullptr;
        // The nearest registered body wins, starting at the collider's own object and going up
        // through the parents. A rigidbody that is not registered is passed over, so its colliders
        // fall to the next one above or become static.
        for (Transform* t = collider->GetTransform(); t && !found; t = t->Parent()) {
            Rigidbody* candidate = t->GetGameObject()->GetComponent<Rigidbody>();
            if (candidate && candidate->state_ && candidate->state_->registered) found = candidate;
        }
        state.cachedParent = collider->GetTransform()->Parent();
        const bool wasSolidPart = state.body && !collider->IsTrigger();
        if (found == state.body) continue;
        if (state.body) {
            BodyState& old = StateOf(*state.body);
            if (wasSolidPart) {
                // The old body's shape still points at this collider's, which is about to be
                // replaced, so the body lets go of it before anything else happens.
                RemoveBodyFromWorld(state.body);
                old.body->setCollisionShape(old.empty.get());
                old.compound.reset();
                std::erase(old.colliders, collider);
            }
            old.dirty = true;
        }
        // Its role changes (static, trigger on a body, part of a body): build it afresh.
        RemoveStandalone(collider);
        state.body = found;
        state.shapeDirty = true;
        if (found) StateOf(*found).dirty = true;
    }
    // A body's solid colliders, in registration order, make its shape.
    for (Rigidbody* body : bodies_) {
        BodyState& state = StateOf(*body);
        if (!state.dirty) continue;
        RemoveBodyFromWorld(body);
        body->state_->body->setCollisionShape(state.empty.get());
        state.compound.reset();
        state.colliders.clear();
    }
    for (Collider* collider : colliders_) {
        ColliderState& state = StateOf(*collider);
        if (state.body && !collider->IsTrigger() && StateOf(*state.body).dirty) {
            StateOf(*state.body).colliders.push_back(collider);
        }
    }
}

void PhysicsWorld::RebuildBody(Rigidbody* rigidbody) {
    BodyState& state = StateOf(*rigidbody);
    RemoveBodyFromWorld(rigidbody);
    btRigidBody& body = *state.body;
    body.setCollisionShape(state.empty.get());
    state.compound.reset();
    // Colliders without a shape contribute nothing; the compound would otherwise get a null child.
    // A later rebuild of the shape marks the body dirty, and Sync then adds them again.
    std::erase_if(state.colliders, [](Collider* c) { return !StateOf(*c).shape; });

    Transform* bodyTransform = rigidbody->GetTransform();
    const Vec3 bodyScale = bodyTransform->LossyScale();
    btCollisionShape* shape = state.empty.get();
    bool needCompound = state.colliders.size() > 1;
    for (Collider* c : state.colliders) {
        ColliderState& cs = StateOf(*c);
        if (c->GetTransform() == bodyTransform) {
            // On the same object there is no relative rotation, so the scaled centre is the whole
            // offset. It skips the trip through world space below, whose rounding could turn an
            // exact zero into a needless compound.
            cs.bodyLocalPosition = c->LocalCenter() * bodyScale;
            cs.bodyLocalRotation = QuatIdentity();
        } else {
            const Transform* t = c->GetTransform();
            const Quat inverse = glm::inverse(bodyTransform->Rotation());
            // The world offset turned back into the body's frame. For an unrotated body at (0, 3,
            // 0) and a child at (0, 1, 0) this gives (0, -2, 0).
            cs.bodyLocalPosition =
                inverse * (t->TransformPoint(c->LocalCenter()) - bodyTransform->Position());
            cs.bodyLocalRotation = inverse * t->Rotation();
        }
        // A single shape without offset can serve as the body's shape directly. Bullet places the
        // centre of mass at the shape's origin, so an offset or turned collider needs a compound
        // around it.
        if (cs.bodyLocalPosition != Vec3(0.0f) || cs.bodyLocalRotation != QuatIdentity()) needCompound = true;
    }
    if (needCompound) {
        state.compound = std::make_unique<btCompoundShape>(state.colliders.size() > 8);
        for (Collider* c : state.colliders) {
            ColliderState& cs = StateOf(*c);
            // The compound only points at the child shapes; the colliders own them. That is why
            // the code that replaces or frees a collider's shape resets the compound first.
            state.compound->addChildShape(ToBt(cs.bodyLocalPosition, cs.bodyLocalRotation), cs.shape.get());
        }
        shape = state.compound.get();
    } else if (!state.colliders.empty()) {
        shape = StateOf(*state.colliders.front()).shape.get();
    }
    body.setCollisionShape(shape);

    const bool dynamic = !rigidbody->kinematic_;
    btVector3 inertia(0, 0, 0);
    if (dynamic && shape != state.empty.get()) shape->calculateLocalInertia(rigidbody->mass_, inertia);
    // An empty shape has no inertia to calculate. A tenth of the mass per axis, 0.2 for a mass of
    // 2, stands in for it so that torques still turn the body at a finite rate.
    if (dynamic && shape == state.empty.get()) inertia = btVector3(1, 1, 1) * (rigidbody->mass_ * 0.1f);
    body.setMassProps(dynamic ? rigidbody->mass_ : 0.0f, inertia);
    body.updateInertiaTensor();
    // Has to follow setMassProps, which marks a body of mass zero as static. A kinematic body must
    // not carry that flag: Bullet would leave it out of its list of non-static bodies when it is
    // added.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    if (!dynamic) {
        ApplyActivation(body, DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else if (body.getActivationState() == DISABLE_DEACTIVATION ||
               body.getActivationState() == ISLAND_SLEEPING) {
        ApplyActivation(body, ACTIVE_TAG);
    }
    if (!state.colliders.empty()) {
        // A body has one friction and one bounciness in Bullet, so the first collider in
        // registration order decides for all of them.
        body.setFriction(state.colliders.front()->Friction());
        body.setRestitution(state.colliders.front()->Bounciness());
    }
    state.layer = rigidbody->GetGameObject()->Layer();
    state.dirty = false;
    AddBodyToWorld(rigidbody);
    BodySettingsChanged(rigidbody);
}

void PhysicsWorld::PlaceStandalone(Collider* collider) {
    ColliderState& state = StateOf(*collider);
    const Transform* t = collider->GetTransform();
    const Quat rotation = t->Rotation();
    // Unlike a body, a standalone object is placed at the collider's centre, not at the
    // transform's origin. A centre of (0, 1, 0) at scale 2 on an object turned by 90° about z ends
    // up at (-2, 0, 0) from it.
    const Vec3 position = t->Position() + rotation * (collider->LocalCenter() * t->LossyScale());
    if (position == state.placedPosition && rotation == state.placedRotation) return;
    state.placedPosition = position;
    state.placedRotation = rotation;
    // On the first call there is no object yet; AddStandalone picks up the placed pose when it
    // makes one. Later moves update the bounds by hand, since the world is told not to refresh
    // those of static objects.
    if (state.object) {
        state.object->setWorldTransform(ToBt(position, rotation));
        if (state.inWorld) bt_->world.updateSingleAabb(state.object.get());
    }
}

void PhysicsWorld::SyncColliderFromTransform(Collider* collider) {
    ColliderState& state = StateOf(*collider);
    const Transform* t = collider->GetTransform();
    const Vec3 scale = t->LossyScale();
    const bool partOfBody = state.body && !collider->IsTrigger();
    const bool forDynamic = partOfBody && !state.body->IsKinematic();
    const int layer = collider->GetGameObject()->Layer();
    bool rejoin = false;
    if (layer != state.layer) {
        state.layer = layer;
        rejoin = true;  // pairs are filtered when they form: let them form again
    }
    if (state.shapeDirty || scale != state.builtScale || forDynamic != state.builtForDynamic) {
        state.shapeDirty = false;
        state.builtScale = scale;
        state.builtForDynamic = forDynamic;
        if (partOfBody) {
            // The body refers to the old shape: let go of it first.
            RemoveBodyFromWorld(state.body);
            BodyState& bs = StateOf(*state.body);
            bs.body->setCollisionShape(bs.empty.get());
            bs.compound.reset();
            bs.dirty = true;
        } else {
            RemoveStandalone(collider);
        }
        state.shape = collider->BuildShape(scale, forDynamic);
        if (state.shape) state.shape->setUserPointer(collider);
        rejoin = true;
    } else if (partOfBody && collider->GetTransform() != state.body->GetTransform()) {
        // A child collider that moved against its body.
        const Transform* bodyTransform = state.body->GetTransform();
        const Quat inverse = glm::inverse(bodyTransform->Rotation());
        const Vec3 localPosition =
            inverse * (t->TransformPoint(collider->LocalCenter()) - bodyTransform->Position());
        const Quat localRotation = inverse * t->Rotation();
        // Offsets are recomputed from world poses and carry rounding, so a plain comparison could
        // rebuild the compound of a moving body again and again. The absolute value is needed
        // because q and -q are the same rotation; 1 - 1e-6 lets about 0.16° pass.
        if (glm::length(localPosition - state.bodyLocalPosition) > 1e-5f ||
            std::abs(glm::dot(localRotation, state.bodyLocalRotation)) < 1.0f - 1e-6f) {
            StateOf(*state.body).dirty = true;
        }
    }
    if (partOfBody) {
        if (rejoin) StateOf(*state.body).dirty = true;
        return;
    }
    PlaceStandalone(collider);
    if (rejoin && state.inWorld) RemoveStandalone(collider);
    if (!state.inWorld) AddStandalone(collider);
}

void PhysicsWorld::SyncBodyFromTransform(Rigidbody* rigidbody) {
    BodyState& state = StateOf(*rigidbody);
    btRigidBody& body = *state.body;
    const Transform* t = rigidbody->GetTransform();
    const Vec3 position = t->Position();
    const Quat rotation = t->Rotation();
    if (position != state.writtenPosition || rotation != state.writtenRotation) {
        // Code moved the transform: the body jumps there.
        body.setWorldTransform(ToBt(position, rotation));
        // Bullet derives a kinematic body's velocity from the way between the interpolation
        // transform and the world transform. Setting both makes a jump carry no speed, whereas the
        // target below sets only one of them.
        body.setInterpolationWorldTransform(body.getWorldTransform());
        // The previous pose jumps too, or interpolation would blend across the teleport. A pending
        // target is dropped, as it was set before the jump.
        state.previousPosition = state.currentPosition = state.writtenPosition = position;
        state.previousRotation = state.currentRotation = state.writtenRotation = rotation;
        state.hasTarget = false;
        if (state.inWorld) bt_->world.updateSingleAabb(&body);
        body.activate(true);
    }
    if (state.hasTarget) {
        state.hasTarget = false;
        // Only the world transform: the step derives the kinematic velocity from the move.
        body.setWorldTransform(ToBt(state.targetPosition, state.targetRotation));
        body.activate(true);
    }
    const int layer = rigidbody->GetGameObject()->Layer();
    if (layer != state.layer) {
        state.layer = layer;
        if (state.inWorld) {
            RemoveBodyFromWorld(rigidbody);
            AddBodyToWorld(rigidbody);
        }
    }
}

void PhysicsWorld::ReinsertAll() {
    // Bullet asks the filter only when a pair forms. Taking each object out discards its cached
    // pairs, and putting it back lets them form under the new rules.
    filterDirty_ = false;
    for (Rigidbody* body : bodies_) {
        if (StateOf(*body).inWorld) {
            RemoveBodyFromWorld(body);
            AddBodyToWorld(body);
        }
    }
    for (Collider* collider : colliders_) {
        if (StateOf(*collider).inWorld) {
            RemoveStandalone(collider);
            AddStandalone(collider);
        }
    }
}

void PhysicsWorld::RemoveJointConstraint(HingeJoint* joint) {
    JointState* state = PhysicsAccess::State(*joint);
    if (!state || !state->constraint) return;
    bt_->world.removeConstraint(state->constraint.get());
    state->constraint.reset();
    state->bodyA = state->bodyB = nullptr;
}

void PhysicsWorld::BuildJoint(HingeJoint* joint) {
    JointState& state = StateOf(*joint);
    RemoveJointConstraint(joint);
    // Cleared before the checks, so a joint that cannot be built warns once and not at every step.
    // It then waits until something marks it dirty again.
    state.dirty = false;
    Rigidbody* a = joint->GetGameObject()->GetComponent<Rigidbody>();
    Rigidbody* b = joint->connected_.Get();
    if (!a || !a->state_ || !a->state_->inWorld) {
        Log::Warning("Hinge joint on '{}' needs a rigidbody on its object", joint->GetGameObject()->Name());
        return;
    }
    if (b && (!b->state_ || !b->state_->inWorld || b == a)) {
        Log::Warning("Hinge joint on '{}' has a connected body that is not in the world",
                     joint->GetGameObject()->Name());
        return;
    }
    btRigidBody& bodyA = *a->state_->body;
    // Bullet's body frame has no scale, so the anchor is scaled first. An anchor of (-1, 0, 0) on
    // an object of scale 3 lies 3 units away from its origin.
    const Vec3 pivotA = joint->anchor_ * a->GetTransform()->LossyScale();
    const float axisLength = glm::length(joint->axis_);
    const Vec3 axisA = axisLength > 1e-6f ? joint->axis_ / axisLength : axis::Right;
    if (b) {
        btRigidBody& bodyB = *b->state_->body;
        const btTransform inverseB = bodyB.getWorldTransform().inverse();
        // Anchor and axis are carried through world space into b's frame at the poses of this
        // moment, so the joint starts without strain. With unrotated bodies, a at (2, 0, 0),
        // anchor (-1, 0, 0) and b at the origin, the pivot in b is (1, 0, 0).
        const btVector3 worldPivot = bodyA.getWorldTransform() * ToBt(pivotA);
        const btVector3 worldAxis = bodyA.getWorldTransform().getBasis() * ToBt(axisA);
        const btVector3 pivotB = inverseB * worldPivot;
        const btVector3 axisB = inverseB.getBasis() * worldAxis;
        state.constraint =
            std::make_unique<btHingeConstraint>(bodyA, bodyB, ToBt(pivotA), pivotB, ToBt(axisA), axisB);
    } else {
        state.constraint = std::make_unique<btHingeConstraint>(bodyA, ToBt(pivotA), ToBt(axisA));
    }
    state.bodyA = a;
    state.bodyB = b;
    // Bullet's flag means that the linked bodies do not collide, hence the negation. The new
    // constraint starts without limits or motor, so JointChanged applies them right after.
    bt_->world.addConstraint(state.constraint.get(), !joint->enableCollision_);
    JointChanged(joint);
}

// The passes build on each other: shapes need to know their body, bodies need finished shapes, and
// joints need bodies that are in the world at their current poses. With transforms false only
// marked changes are taken over, and moves made through transforms stay unseen.
void PhysicsWorld::Sync(bool transforms) {
    if (transforms) {
        for (Collider* collider : colliders_) {
            if (StateOf(*collider).cachedParent != collider->GetTransform()->Parent()) {
                structureDirty_ = true;
                break;
            }
        }
    }
    if (structureDirty_) SyncStructure();
    for (Collider* collider : colliders_) {
        ColliderState& state = StateOf(*collider);
        // The last part catches standalone colliders that should be in Bullet and are not yet,
        // such as new ones or those whose body was just removed. Solid parts of a body never have
        // an object of their own and would otherwise match at every sync.
        if (transforms || state.shapeDirty || (!state.inWorld && !(state.body && !collider->IsTrigger()))) {
            SyncColliderFromTransform(collider);
        }
    }
    for (Rigidbody* body : bodies_) {
        if (StateOf(*body).dirty) {
            BodyState& state = StateOf(*body);
            // Colliders that were rebuilt since the structure pass join their body here.
            for (Collider* collider : colliders_) {
                ColliderState& cs = StateOf(*collider);
                if (cs.body == body && !collider->IsTrigger() &&
                    std::find(state.colliders.begin(), state.colliders.end(), collider) ==
                        state.colliders.end()) {
                    state.colliders.push_back(collider);
                }
            }
            // Keep registration order so that the same scene always builds the same compound.
            std::stable_sort(state.colliders.begin(), state.colliders.end(), [](Collider* x, Collider* y) {
                return StateOf(*x).serial < StateOf(*y).serial;
            });
            RebuildBody(body);
            // A rebuilt body has left Bullet and come back, so the constraints that refer to it
            // are made again in the last pass.
            for (HingeJoint* joint : joints_) {
                if (StateOf(*joint).bodyA == body || StateOf(*joint).bodyB == body)
                    StateOf(*joint).dirty = true;
            }
        }
    }
    if (filterDirty_) ReinsertAll();
    if (transforms) {
        for (Rigidbody* body : bodies_) SyncBodyFromTransform(body);
    }
    for (HingeJoint* joint : joints_) {
        JointState& state = StateOf(*joint);
        if (state.dirty) BuildJoint(joint);
    }
    pendingChanges_ = false;
}

void PhysicsWorld::SyncTransforms() { Sync(true); }

void PhysicsWorld::QuerySync() {
    // Three cases: with automatic sync a query reads all transforms; otherwise pending changes
    // alone are worked off; with nothing pending the query costs no sync.
    if (autoSyncTransforms_ || pendingChanges_) Sync(autoSyncTransforms_);
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::Simulate(float seconds) {
    // The negated comparison refuses NaN along with zero and negative times.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    Sync(true);
    for (Rigidbody* rigidbody : bodies_) {
        BodyState& state = StateOf(*rigidbody);
        btRigidBody& body = *state.body;
        if (!rigidbody->kinematic_ && body.isActive()) {
            // Dividing slows the body without turning it round, however large the drag. At drag 1
            // and 0.02 s a speed of 10 becomes 10 / 1.02 ≈ 9.8.
            if (rigidbody->drag_ > 0.0f)
                body.setLinearVelocity(body.getLinearVelocity() / (1.0f + rigidbody->drag_ * seconds));
            if (rigidbody->angularDrag_ > 0.0f) {
                body.setAngularVelocity(body.getAngularVelocity() /
                                        (1.0f + rigidbody->angularDrag_ * seconds));
            }
        }
        // Taken before the solver changes them: VelocityAt uses these for the relative velocity of
        // an impact. Afterwards a landed box would report a speed near zero.
        state.stepLinearVelocity = FromBt(body.getLinearVelocity());
        state.stepAngularVelocity = FromBt(body.getAngularVelocity());
    }
    // Zero substeps makes Bullet take one step of exactly this length. It then neither splits the
    // time nor carries a remainder over to the next call.
    bt_->world.stepSimulation(seconds, 0, seconds);
    WriteBack();
    DispatchContacts();
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* rigidbody : bodies_) {
        BodyState& state = StateOf(*rigidbody);
        if (!state.inWorld) continue;
        const btTransform& pose = state.body->getWorldTransform();
        // Shifted even when the body has not moved; otherwise interpolation would go on blending
        // from an old pose after it came to rest.
        state.previousPosition = state.currentPosition;
        state.previousRotation = state.currentRotation;
        state.currentPosition = FromBt(pose.getOrigin());
        state.currentRotation = glm::normalize(FromBt(pose.getRotation()));
        if (state.currentPosition == state.writtenPosition && state.currentRotation == state.writtenRotation)
            continue;
        Transform* t = rigidbody->GetTransform();
        t->SetPositionAndRotation(state.currentPosition, state.currentRotation);
        // What the transform reports, so that only code's moves read as moves.
        state.writtenPosition = t->Position();
        state.writtenRotation = t->Rotation();
    }
}

void PhysicsWorld::ApplyInterpolation() {
    const Time& time = runtime_.GetTime();
    const float step = time.FixedDeltaTime();
    // How far the frame lies between two fixed steps. At time 1.05 with the last step at 1.04 and
    // a step of 0.02 this is 0.5; the clamp holds the blend to a single step when the frame time
    // lies outside it.
    const float alpha =
        std::clamp(static_cast<float>((time.TimeSinceStart() - time.FixedTime()) / step), 0.0f, 1.0f);
    for (Rigidbody* rigidbody : bodies_) {
        if (rigidbody->interpolation_ == RigidbodyInterpolation::None) continue;
        BodyState& state = StateOf(*rigidbody);
        if (!state.inWorld) continue;
        Transform* t = rigidbody->GetTransform();
        // Code has moved the transform since the last write. Blending now would overwrite that
        // move, so the body jumps there and is left out of this frame.
        if (t->Position() != state.writtenPosition || t->Rotation() != state.writtenRotation) {
            SyncBodyFromTransform(rigidbody);
            continue;
        }
        Vec3 position = state.currentPosition;
        Quat rotation = state.currentRotation;
        if (rigidbody->interpolation_ == RigidbodyInterpolation::Interpolate) {
            // Blending between the last two poses shows the body up to one step late but stays
            // between places it has really been. The other branch guesses ahead from the current
            // velocity and has no such delay.
            position = glm::mix(state.previousPosition, state.currentPosition, alpha);
            rotation = glm::slerp(state.previousRotation, state.currentRotation, alpha);
        } else {
            const float ahead = alpha * step;
            position += FromBt(state.body->getLinearVelocity()) * ahead;
            const Vec3 spin = FromBt(state.body->getAngularVelocity()) * ahead;
            const float angle = glm::length(spin);
            if (angle > 1e-9f) rotation = glm::normalize(glm::angleAxis(angle, spin / angle) * rotation);
        }
        t->SetPositionAndRotation(position, rotation);
        // Only the transform gets the blended pose; Bullet keeps its own. Remembering it as
        // written stops the next sync from taking it for a move by code.
        state.writtenPosition = t->Position();
        state.writtenRotation = t->Rotation();
    }
}

// ---------------------------------------------------------------------------------------------
// Contact and trigger calls

namespace {

// The components that hear of a collider's contacts: on its own object and its body's, once each.
const std::vector<Ref<Component>>& HandlersFor(Collider& collider) {
    ColliderState& state = StateOf(collider);
    GameObject* own = collider.GetGameObject();
    Rigidbody* body = collider.AttachedRigidbody();
    GameObject* bodyObject = body ? body->GetGameObject() : nullptr;
    if (bodyObject == own) bodyObject = nullptr;
    // Cheap to compare, dear to pick (a cross cast per component): pick only when they change.
    std::size_t index = 0;
    bool same = true;
    for (GameObject* target : {own, bodyObject}) {
        if (!target) continue;
        for (const auto& component : target->Components()) {
            if (index >= state.seenComponents.size() ||
                state.seenComponents[index] != component->InstanceId()) {
                same = false;
            }
            ++index;
        }
    }
    if (same && index == state.seenComponents.size()) return state.handlers;
    state.seenComponents.clear();
    state.handlers.clear();
    for (GameObject* target : {own, bodyObject}) {
        if (!target) continue;
        for (const auto& component : target->Components()) {
            state.seenComponents.push_back(component->InstanceId());
            if (dynamic_cast<ICollisionHandler*>(component.get()))
                state.handlers.emplace_back(component.get());
        }
    }
    return state.handlers;
}

void Deliver(Phase phase, bool trigger, Collider& self, Collider& other, std::span<const RawContact> contacts,
             bool selfIsA) {
    // A copy: handlers may add or remove components while they run.
    const std::vector<Ref<Component>> handlers = HandlersFor(self);
    if (handlers.empty()) return;
    Collision collision;
    if (!trigger) {
        collision.collider = &other;
        collision.rigidbody = other.AttachedRigidbody();
        const BodyState* selfBody =
            self.AttachedRigidbody() ? PhysicsAccess::State(*self.AttachedRigidbody()) : nullptr;
        const BodyState* otherBody =
            collision.rigidbody ? PhysicsAccess::State(*collision.rigidbody) : nullptr;
        Vec3 sumPoint(0.0f);
        for (const RawContact& raw : contacts) {
            // Raw normals point from b to a. Each side is given the one that points towards
            // itself, so a box on the ground sees it upwards and the ground sees it downwards.
            const Vec3 normal = selfIsA ? raw.normal : -raw.normal;
            collision.contacts.push_back({raw.point, normal, raw.separation, &self, &other});
            collision.impulse += normal * raw.impulse;
            sumPoint += raw.point;
        }
        // Contacts are empty for an exit, or when nobody listened while the touches were gathered;
        // the collider's own position then stands in for the mean point.
        const Vec3 at =
            contacts.empty() ? self.GetTransform()->Position() : sumPoint / float(contacts.size());
        // Other minus self: a box falling at 9.9 onto still ground gets 0 - (-9.9) = +9.9 along y,
        // and the ground gets -9.9.
        collision.relativeVelocity = VelocityAt(otherBody, at) - VelocityAt(selfBody, at);
    }
    const Ref<Collider> selfRef(&self);
    const Ref<Collider> otherRef(&other);
    for (const auto& ref : handlers) {
        // A handler may have destroyed either collider: the rest hear nothing more of the pair.
        if (!selfRef || !otherRef) return;
        Component* component = ref.Get();
        if (!component || component->IsPendingDestroy()) continue;
        if (auto* behaviour = dynamic_cast<Behaviour*>(component);
            behaviour && !behaviour->IsActiveAndEnabled()) {
            continue;
        }
        auto* handler = dynamic_cast<ICollisionHandler*>(component);
        if (trigger) {
            switch (phase) {
                case Phase::Enter:
                    handler->OnTriggerEnter(other);
                    break;
                case Phase::Stay:
                    handler->OnTriggerStay(other);
                    break;
                case Phase::Exit:
                    handler->OnTriggerExit(other);
                    break;
            }
        } else {
            switch (phase) {
                case Phase::Enter:
                    handler->OnCollisionEnter(collision);
                    break;
                case Phase::Stay:
                    handler->OnCollisionStay(collision);
                    break;
                case Phase::Exit:
                    handler->OnCollisionExit(collision);
                    break;
            }
        }
    }
}

}  // namespace

void PhysicsWorld::DispatchContacts() {
    // Taken out for the duration: a handler may step the world again.
    std::vector<Touch> touches = std::move(bt_->touches);
    std::vector<RawContact> contacts = std::move(bt_->contacts);
    std::vector<PendingCall> calls = std::move(bt_->calls);
    std::vector<PairState> current = std::move(bt_->nextPairs);
    touches.clear();
    contacts.clear();
    calls.clear();
    current.clear();

    btCollisionDispatcher& dispatcher = bt_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        if (count == 0) continue;
        const ProxyOwner* owner0 = OwnerOf(manifold->getBody0());
        const ProxyOwner* owner1 = OwnerOf(manifold->getBody1());
        const auto isCompound = [](const ProxyOwner* owner) {
            return owner && owner->body && StateOf(*owner->body).compound != nullptr;
        };
        if (!isCompound(owner0) && !isCompound(owner1)) {
            // One collider on each side: the pair is known before the points.
            Collider* c0 = ResolveCollider(owner0, -1, false);
            Collider* c1 = ResolveCollider(owner1, -1, false);
            if (!c0 || !c1 || !ShouldCollide(*c0, *c1)) continue;
            const bool trigger = c0->IsTrigger() || c1->IsTrigger();
            // Bullet may list the two bodies either way round. Ordering by serial gives a pair the
            // same key at each step; the normal is flipped with it, because Bullet's points from
            // its second body to its first.
            const bool swap = StateOf(*c0).serial > StateOf(*c1).serial;
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            if (trigger) {
                bool inside = false;
                // Bullet keeps points for shapes that are close but still apart, with a positive
                // distance. A trigger counts only real overlap, so one point at zero or less is
                // needed.
                for (int i = 0; i < count && !inside; ++i)
                    inside = manifold->getContactPoint(i).getDistance() <= 0.0f;
                if (inside)
                    touches.push_back({StateOf(*a).serial, StateOf(*b).serial, a, b, true, false, {}});
                continue;
            }
            // Points are only worth their cost when someone hears of them.
            if (HandlersFor(*a).empty() && HandlersFor(*b).empty()) {
                // The pair is recorded all the same. A handler added while the two still touch is
                // then told Stay, not Enter.
                touches.push_back({StateOf(*a).serial, StateOf(*b).serial, a, b, false, false, {}});
                continue;
            }
            for (int i = 0; i < count; ++i) {
                const btManifoldPoint& point = manifold->getContactPoint(i);
                const Vec3 normal = FromBt(point.m_normalWorldOnB);
                const Vec3 at =
                    (FromBt(point.getPositionWorldOnA()) + FromBt(point.getPositionWorldOnB())) * 0.5f;
                touches.push_back(
                    {StateOf(*a).serial,
                     StateOf(*b).serial,
                     a,
                     b,
                     false,
                     true,
                     {at, swap ? -normal : normal, point.getDistance(), point.getAppliedImpulse()}});
            }
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& point = manifold->getContactPoint(i);
            // A part id of -1 marks the index as that of a compound child; otherwise it is a
            // triangle. One object can stand for several colliders here, so each point is resolved
            // and filtered for itself.
            Collider* c0 = ResolveCollider(owner0, point.m_index0, point.m_partId0 == -1);
            Collider* c1 = ResolveCollider(owner1, point.m_index1, point.m_partId1 == -1);
            if (!c0 || !c1 || !ShouldCollide(*c0, *c1)) continue;
            const bool trigger = c0->IsTrigger() || c1->IsTrigger();
            if (trigger && point.getDistance() > 0.0f) continue;
            const bool swap = StateOf(*c0).serial > StateOf(*c1).serial;
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            const Vec3 normal = FromBt(point.m_normalWorldOnB);
            const Vec3 at =
                (FromBt(point.getPositionWorldOnA()) + FromBt(point.getPositionWorldOnB())) * 0.5f;
            touches.push_back(
                {StateOf(*a).serial,
                 StateOf(*b).serial,
                 a,
                 b,
                 trigger,
                 !trigger,
                 {at, swap ? -normal : normal, point.getDistance(), point.getAppliedImpulse()}});
        }
    }
    // By pair; a pair's points keep the order Bullet gave them.
    std::stable_sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
        return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
    });

    // Both lists are sorted by key, so one walk tells the three phases apart. With last step's
    // pairs (1,2), (1,5) and now (1,5), (3,4), it yields Exit for (1,2), Stay for (1,5) and Enter
    // for (3,4).
    std::size_t previous = 0;
    const auto queue = [&](Phase phase, bool trigger, const Ref<Collider>& a, const Ref<Collider>& b,
                           std::size_t first, std::size_t count) {
        calls.push_back({phase, trigger, a, b, first, count});
    };
    for (std::size_t t = 0; t < touches.size();) {
        const PairKey key{touches[t].keyA, touches[t].keyB};
        const std::size_t first = contacts.size();
        const bool trigger = touches[t].trigger;
        Collider* a = touches[t].a;
        Collider* b = touches[t].b;
        for (; t < touches.size() && touches[t].keyA == key.a && touches[t].keyB == key.b; ++t) {
            if (touches[t].hasContact) contacts.push_back(touches[t].contact);
        }
        const std::size_t count = contacts.size() - first;
        // Pairs that ended before this one.
        for (; previous < pairs_.size() && pairs_[previous].key < key; ++previous) {
            const PairState& gone = pairs_[previous];
            // When a collider has been destroyed since then, there is nothing left to name in the
            // call and the pair ends silently. One that is only disabled still gets its exit.
            if (gone.a && gone.b) queue(Phase::Exit, gone.trigger, gone.a, gone.b, 0, 0);
        }
        current.push_back({key, a, b, trigger});
        const Ref<Collider>& refA = current.back().a;
        const Ref<Collider>& refB = current.back().b;
        if (previous < pairs_.size() && pairs_[previous].key == key) {
            const PairState& was = pairs_[previous++];
            if (was.trigger != trigger) {
                // A trigger turned solid, or back: the old kind of contact ends, the new begins.
                if (was.a && was.b) queue(Phase::Exit, was.trigger, was.a, was.b, 0, 0);
                queue(Phase::Enter, trigger, refA, refB, first, count);
            } else {
                queue(Phase::Stay, trigger, refA, refB, first, count);
            }
        } else {
            queue(Phase::Enter, trigger, refA, refB, first, count);
        }
    }
    for (; previous < pairs_.size(); ++previous) {
        const PairState& gone = pairs_[previous];
        if (gone.a && gone.b) queue(Phase::Exit, gone.trigger, gone.a, gone.b, 0, 0);
    }
    // Swapped before any handler runs: a handler that steps the world again then compares against
    // this step's pairs and does not report them a second time as new.
    std::swap(pairs_, current);

    for (const PendingCall& call : calls) {
        const std::span<const RawContact> points(contacts.data() + call.firstContact, call.contactCount);
        Collider* a = call.a.Get();
        Collider* b = call.b.Get();
        if (!a || !b) continue;
        Deliver(call.phase, call.trigger, *a, *b, points, true);
        // The first delivery may have destroyed either collider, so both are looked up again
        // before the other side hears of it.
        a = call.a.Get();
        b = call.b.Get();
        if (!a || !b) continue;
        Deliver(call.phase, call.trigger, *b, *a, points, false);
    }
    bt_->touches = std::move(touches);
    bt_->contacts = std::move(contacts);
    bt_->calls = std::move(calls);
    bt_->nextPairs = std::move(current);
}

// ---------------------------------------------------------------------------------------------
// Queries

float PhysicsWorld::QueryLength(const Vec3& origin, float maxDistance) const {
    // A negative length becomes zero, which callers take as no hit. NaN has to be refused before
    // this, as it would count as infinite here.
    if (std::isfinite(maxDistance)) return std::max(maxDistance, 0.0f);
    // "No limit" reaches just past everything in the world: a huge cast would cost precision.
    btVector3 low, high;
    bt_->broadphase.getBroadphaseAabb(low, high);
    if (bt_->world.getNumCollisionObjects() == 0) return 0.0f;
    float farthest = 0.0f;
    // Each bit of the counter picks the high or low side of one axis: corner 5, binary 101, is
    // high x, low y, high z. The extra unit at the end keeps the farthest corner inside the cast.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p((corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                     (corner & 4) ? high.z() : low.z());
        farthest = std::max(farthest, glm::length(p - origin));
    }
    return farthest + 1.0f;
}

namespace {

bool ProxyAccepted(const btBroadphaseProxy* proxy, const std::function<bool(const Collider&)>& accepts) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // A body passes as a whole if one of its colliders is wanted; Report then checks the one that
    // was really hit.
    return AnyColliderOf(OwnerOf(object), [&](const Collider& c) { return accepts(c); });
}

Collider* HitCollider(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info,
                      int* triangle) {
    const ProxyOwner* owner = OwnerOf(object);
    // Bullet reports a compound child with part -1 and the child's index in the triangle field, so
    // a triangle number is passed on only when the part says otherwise and the collider is a mesh.
    const bool fromCompound = info && info->m_shapePart == -1;
    const int index = info ? info->m_triangleIndex : -1;
    Collider* collider = ResolveCollider(owner, index, fromCompound);
    *triangle = (!fromCompound && info && dynamic_cast<MeshCollider*>(collider)) ? index : -1;
    return collider;
}

// What ray and sweep results share: the filter, the collector and turning a result into a hit.
template <typename Callback>
struct CastBridge : Callback {
    CastBridge(HitCollector& sink, const std::function<bool(const Collider&)>& test, const Ray& r,
               float length)
        : collector(sink), accepts(test), ray(r), castLength(length) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !collector.Done() && ProxyAccepted(proxy, accepts);
    }
    // Returns whether the result was taken; the cast then shortens to what the collector still wants.
    bool Report(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* shapeInfo,
                float fraction, const Vec3& point, const btVector3& normalLocal, bool normalInWorldSpace) {
        int triangle = -1;
        Collider* collider = HitCollider(object, shapeInfo, &triangle);
        // Turned down without touching the closest fraction, so the cast goes on behind this
        // collider.
        if (!collider || !accepts(*collider)) return false;
        RaycastHit hit;
        hit.distance = fraction * castLength;
        hit.point = point;
        const btVector3 normal =
            normalInWorldSpace ? normalLocal : object->getWorldTransform().getBasis() * normalLocal;
        hit.normal = glm::normalize(FromBt(normal));
        hit.collider = collider;
        hit.triangleIndex = triangle;
        // Add answers with the length the collector still cares about. For a cast of 12, an answer
        // of 3 gives 0.25, and Bullet then drops anything farther; an answer of 12 leaves the cast
        // as long as it was. The minimum makes sure that it never grows again.
        const float limit = std::clamp(collector.Add(hit, castLength) / castLength, 0.0f, 1.0f);
        this->m_closestHitFraction = std::min(this->m_closestHitFraction, limit);
        return true;
    }
    HitCollector& collector;
    const std::function<bool(const Collider&)>& accepts;
    Ray ray;
    float castLength;
};

struct RayBridge final : CastBridge<btCollisionWorld::RayResultCallback> {
    using CastBridge::CastBridge;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const float distance = result.m_hitFraction * castLength;
        if (Report(result.m_collisionObject, result.m_localShapeInfo, result.m_hitFraction,
                   ray.GetPoint(distance), result.m_hitNormalLocal, normalInWorldSpace)) {
            m_collisionObject = result.m_collisionObject;
        }
        return m_closestHitFraction;
    }
};

struct SweepBridge final : CastBridge<btCollisionWorld::ConvexResultCallback> {
    using CastBridge::CastBridge;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // Already overlapping at the start: not a hit of the sweep.
        if (result.m_hitFraction <= 0.0f) return m_closestHitFraction;
        Report(result.m_hitCollisionObject, result.m_localShapeInfo, result.m_hitFraction,
               FromBt(result.m_hitPointLocal), result.m_hitNormalLocal, normalInWorldSpace);
        return m_closestHitFraction;
    }
};

struct OverlapBridge final : btCollisionWorld::ContactResultCallback {
    OverlapBridge(const btCollisionObject* self, const std::function<bool(const Collider&)>& test,
                  const Vec3& c)
        : query(self), accepts(test), center(c) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyAccepted(proxy, accepts); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int part0,
                             int index0, const btCollisionObjectWrapper* wrap1, int part1,
                             int index1) override {
        // A small tolerance lets shapes that just touch count as overlapping in spite of rounding.
        if (point.getDistance() > 1e-4f) return 0;
        // Bullet may pass the probe on either side, so the index, part and point of the other
        // object are chosen by where the probe is.
        const bool queryIsFirst = wrap0->getCollisionObject() == query;
        const btCollisionObject* other =
            queryIsFirst ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        const int part = queryIsFirst ? part1 : part0;
        const int index = queryIsFirst ? index1 : index0;
        Collider* collider = ResolveCollider(OwnerOf(other), index, part == -1);
        if (!collider || !accepts(*collider)) return 0;
        const Vec3 onOther = FromBt(queryIsFirst ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
        const float distance = glm::length(onOther - center);
        // A collider can report many points. It is listed once, with the smallest distance from
        // the query's centre, which Overlap then sorts by.
        auto it =
            std::find_if(found.begin(), found.end(), [&](const auto& f) { return f.first == collider; });
        if (it == found.end()) {
            found.emplace_back(collider, distance);
        } else {
            it->second = std::min(it->second, distance);
        }
        return 0;
    }
    const btCollisionObject* query;
    const std::function<bool(const Collider&)>& accepts;
    Vec3 center;
    std::vector<std::pair<Collider*, float>> found;
};

}  // namespace

void PhysicsWorld::Raycast(const Ray& ray, float maxDistance, HitCollector& collector,
                           const QueryFilter& filter) {
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || ray.direction == Vec3(0.0f) ||
        std::isnan(maxDistance)) {
        return;
    }
    QuerySync();
    const float length = QueryLength(ray.origin, maxDistance);
    if (length <= 0.0f) return;
    // A named function object, because the bridge keeps a reference to it; a temporary would be
    // gone by the time of the cast.
    const std::function<bool(const Collider&)> accepts = [&](const Collider& c) {
        return QueryAccepts(c, filter);
    };
    RayBridge bridge(collector, accepts, ray, length);
    bt_->world.rayTest(ToBt(ray.origin), ToBt(ray.GetPoint(length)), bridge);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance,
                                                const QueryFilter& filter) {
    ClosestHitCollector closest;
    Raycast(ray, maxDistance, closest, filter);
    return closest.Hit();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance,
                                                 const QueryFilter& filter) {
    AllHitsCollector all;
    Raycast(ray, maxDistance, all, filter);
    return all.TakeSorted();
}

void PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance, HitCollector& collector,
                              const QueryFilter& filter) {
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || ray.direction == Vec3(0.0f) ||
        !(radius > 0.0f) || !std::isfinite(radius) || std::isnan(maxDistance)) {
        return;
    }
    QuerySync();
    const float length = QueryLength(ray.origin, maxDistance);
    if (length <= 0.0f) return;
    const std::function<bool(const Collider&)> accepts = [&](const Collider& c) {
        return QueryAccepts(c, filter);
    };
    SweepBridge bridge(collector, accepts, ray, length);
    // A sphere looks the same however it is turned, so both ends use the identity rotation.
    // Distances in the hits are those travelled by its centre.
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(ray.origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(ray.GetPoint(length)));
    bt_->world.convexSweepTest(&sphere, from, to, bridge);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance,
                                                   const QueryFilter& filter) {
    ClosestHitCollector closest;
    SphereCast(ray, radius, maxDistance, closest, filter);
    return closest.Hit();
}

int PhysicsWorld::Overlap(void* shapePointer, const Vec3& center, const Quat& rotation,
                          std::span<Collider*> results, const QueryFilter& filter) {
    QuerySync();
    auto* shape = static_cast<btCollisionShape*>(shapePointer);
    // The probe lives on the stack and is never added to the world. It has no owner pointer, which
    // sets it apart from the scene's objects.
    btCollisionObject probe;
    probe.setCollisionShape(shape);
    probe.setWorldTransform(ToBt(center, rotation));
    const std::function<bool(const Collider&)> accepts = [&](const Collider& c) {
        return QueryAccepts(c, filter);
    };
    OverlapBridge bridge(&probe, accepts, center);
    bt_->world.contactTest(&probe, bridge);
    // Nearest first; equal distances keep the order the colliders joined the world.
    std::sort(bridge.found.begin(), bridge.found.end(), [](const auto& x, const auto& y) {
        if (x.second != y.second) return x.second < y.second;
        return StateOf(*x.first).serial < StateOf(*y.first).serial;
    });
    // Only what fits is written, and the return value is that number, not the number found.
    const std::size_t count = std::min(results.size(), bridge.found.size());
    for (std::size_t i = 0; i < count; ++i) results[i] = bridge.found[i].first;
    return static_cast<int>(count);
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                                const QueryFilter& filter) {
    if (!IsFinite(center) || !(radius > 0.0f) || !std::isfinite(radius) || results.empty()) return 0;
    btSphereShape sphere(radius);
    return Overlap(&sphere, center, QuatIdentity(), results, filter);
}

int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                             std::span<Collider*> results, const QueryFilter& filter) {
    if (!IsFinite(center) || !IsFinite(halfExtents) || results.empty()) return 0;
    if (!(halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f)) return 0;
    btBoxShape box(ToBt(halfExtents));
    return Overlap(&box, center, glm::normalize(rotation), results, filter);
}

bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, const QueryFilter& filter) {
    Collider* first = nullptr;
    return OverlapSphere(center, radius, std::span<Collider*>(&first, 1), filter) > 0;
}

}  // namespace engine
