#pragma once
// The Bullet world behind rigid bodies, colliders, contacts and ray casts. One world belongs to
// the current runtime; it is made on first use and dies with that runtime.
//
// Structure changes (a body or collider enabled, disabled, hidden, switched to trigger-only) only
// mark things dirty; `flush` settles them before each simulation step and before a query, so
// the order in which a woken subtree hears its call-ins does not matter.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/nearby_statics.h"
#include "platform/physics.h"

namespace straddle {

class Runtime;
class PhysicsWorld;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}.normalized(); }

/// Broadphase groups: who may touch whom.
namespace PhysicsGroup {
constexpr int kDynamic = 1, kStatic = 2, kKinematic = 4, kStaticTrigger = 8, kMovingTrigger = 16;
constexpr int kNothing = 32;  ///< a body without any enabled collider
}  // namespace PhysicsGroup

/// What a Bullet collision object's user pointer names.
struct PhysicsOwner {
    enum class Kind { Body, Collider };
    explicit PhysicsOwner(Kind k) : kind(k) {}
    Kind kind;
    std::uint64_t serial = 0;  ///< creation order: stable keys for contact pairs
};

enum class ColliderRole { None, Static, StaticTrigger, Part, BodyTrigger };

struct Collider::Native : PhysicsOwner {
    Native() : PhysicsOwner(Kind::Collider) {}
    Collider* collider = nullptr;
    /// The collider's object's transform (it never changes object), held for the flushes'
    /// per-collider change checks.
    const Transform* transform = nullptr;
    PhysicsWorld* world = nullptr;
    ColliderRole role = ColliderRole::None;
    RigidBody::Native* body = nullptr;          ///< owner for Part and BodyTrigger
    std::unique_ptr<btCollisionShape> shape;
    btTransform shapeOffset = btTransform::getIdentity();  ///< e.g. a plane's slab below its surface
    Vec3 builtScale{};                          ///< object scale the shape was built for
    std::unique_ptr<btCollisionObject> object;  ///< Static (a fixed btRigidBody) and triggers
    bool inWorld = false;
    btTransform local = btTransform::getIdentity();  ///< Part, BodyTrigger: pose in the body frame
    int childIndex = -1;
    unsigned seenChange = ~0u;
    bool dirty = false;
};

struct RigidBody::Native : PhysicsOwner {
    Native() : PhysicsOwner(Kind::Body) {}
    RigidBody* component = nullptr;
    const Transform* transform = nullptr;  ///< the body's object's, held for the flushes' checks
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btMotionState> motion;  ///< kinematic bodies only
    std::vector<Collider::Native*> parts, triggers;
    std::vector<std::unique_ptr<btCollisionShape>> retired;  ///< shapes of destroyed parts
    bool inWorld = false, dirty = false, empty = true, kinematicApplied = false;
    int group = 0, mask = 0;
    unsigned seenChange = ~0u;
    btVector3 force{0, 0, 0};
    btVector3 preStepVelocity{0, 0, 0};
    float appliedDrag = -1, appliedAngularDrag = -1;
    int appliedGravity = -1;
    /// The frame its triggers were last placed at: a body that has not moved (a parked car asleep)
    /// is skipped by every flush. Cleared when the triggers or their poses in the body change.
    btTransform triggersPlacedAt = btTransform::getIdentity();
    bool triggersPlaced = false;
};

/// Told after every simulation step (the vehicle kit's wheel visuals).
class StepListener {
public:
    virtual ~StepListener() = default;
    virtual void afterStep(float dt) = 0;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current runtime's world, made on first use; null without a runtime.
    static PhysicsWorld* get();
    /// The current runtime's world if it has one yet.
    static PhysicsWorld* existing();

    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }

    // Bodies.
    RigidBody::Native& native(RigidBody& body);
    void bodyWoke(RigidBody& body);
    void bodySlept(RigidBody& body);
    void bodyDestroyed(RigidBody& body);
    void bodySettingsChanged(RigidBody& body);
    void teleport(RigidBody& body, Vec3 position, Quat rotation);
    /// The body's frame (its centre of mass) in world space, from its object's transform.
    btTransform bodyFrameOf(const RigidBody& body) const;

    // Colliders.
    Collider::Native& native(Collider& collider);
    /// `woke`: the collider was just enabled or shown (it may be new to the world).
    void colliderChanged(Collider& collider, bool woke);
    void colliderDestroyed(Collider& collider);

    /// Settles structure changes and code moves, before a simulation step.
    void flush() { settle(true); }
    /// Settles what a ray or overlap query can meet: everything but the placing of the bodies'
    /// triggers, which no query hits (the step's own flush places them at the same frames).
    void flushForQuery() { settle(false); }
    /// One simulation step: flush, simulate, write poses back, deliver contacts.
    void step(float dt);
    /// The first solid collider along the ray, as Bullet's broadphase walk would find it: every
    /// body and the static colliders gathered near the last rays of about the same place are
    /// tried (physics_queries.cpp). Colliders within `lookThrough`'s hierarchy are not tried at
    /// all: the ray passes through them (a camera looking past its own vehicle).
    bool raycast(Vec3 origin, Vec3 direction, float reach, RaycastHit& hit,
                 const GameObject* lookThrough = nullptr);
    /// Fills `callback` as closestRayTest (ray_query.h) over the whole broadphase would, trying
    /// only every body and the static colliders gathered near the ray; colliders within
    /// `lookThrough` are passed over. No flush: the wheel rays ask it inside the step, where the
    /// broadphase holds what the step's own flush settled.
    void closestNearbyRayTest(const btVector3& from, const btVector3& to,
                              btCollisionWorld::RayResultCallback& callback,
                              const GameObject* lookThrough = nullptr);
    /// Solid (not trigger-only) colliders that a sphere at `centre` overlaps (physics_queries.cpp).
    std::vector<Collider*> solidsAt(Vec3 centre, float radius);
    void setGravity(Vec3 g);

    void addListener(StepListener* l);
    void removeListener(StepListener* l);

    /// The collider a ray or contact touched: `childIndex` picks a part of a compound body.
    Collider* colliderOf(const btCollisionObject* object, int childIndex) const;

    /// Contacts that involve objects of the scene that is unloading end without call-ins.
    void beforeSceneUnload();

    /// A pair touching after a step, as the contact call-ins see it.
    struct Contact {
        std::uint64_t a = 0, b = 0;  ///< owner serials, a < b
        bool trigger = false;
        // Collision: the two owners (body or static collider) and the colliders that touched.
        // Trigger: side a and side b are the two colliders.
        GameObject* objectA = nullptr;
        GameObject* objectB = nullptr;
        RigidBody* bodyA = nullptr;
        RigidBody* bodyB = nullptr;
        Collider* colliderA = nullptr;
        Collider* colliderB = nullptr;
        Vec3 point{}, normalOnB{};  ///< normalOnB points from b towards a
        float relativeSpeed = 0;
        bool operator<(const Contact& o) const {
            return a != o.a ? a < o.a : b != o.b ? b < o.b : trigger < o.trigger;
        }
        bool sameKey(const Contact& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
        /// Sorts by key and keeps one contact a key: the first gathered (Bullet's manifold order).
        static void sortKeepingFirstOfEachKey(std::vector<Contact>& contacts);
    };

private:
    class RayCallback;

    bool hitFrom(const RayCallback& cb, float reach, RaycastHit& hit) const;
    /// The static colliders near the ray from→to, gathered again if the ray left their box.
    const NearbyStatics& staticsNear(const btVector3& from, const btVector3& to);

    void settle(bool placeTriggers);
    void markBody(RigidBody::Native& b);
    void markCollider(Collider::Native& c);
    void markSubtree(GameObject& root);
    void resolveCollider(Collider::Native& c);
    void rebuildBody(RigidBody::Native& b);
    void collectColliders(GameObject& o, std::vector<Collider::Native*>& parts,
                          std::vector<Collider::Native*>& triggers, bool root);
    void releaseFromBody(Collider::Native& c);
    void setupStandalone(Collider::Native& c, ColliderRole role);
    void tearDownStandalone(Collider::Native& c);
    void addBodyToWorld(RigidBody::Native& b);
    void removeBodyFromWorld(RigidBody::Native& b);
    void applyMass(RigidBody::Native& b);
    void applySettings(RigidBody::Native& b);
    /// Nothing for followCodeMoves to do: the body and its colliders are as last seen, and its
    /// settings are applied.
    static bool leftAlone(const RigidBody::Native& b);
    void followCodeMoves(RigidBody::Native& b);
    void placeBodyTriggers(RigidBody::Native& b);
    void syncBack();
    void wakeTouching(const btCollisionObject* object);
    void gatherContacts(std::vector<Contact>& out);
    void deliverContacts(std::vector<Contact>& now);
    void forgetCollider(Collider::Native& c);

    Runtime& runtime_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::uint64_t nextSerial_ = 1;
    std::vector<std::unique_ptr<RigidBody::Native>> bodyNatives_;
    std::vector<std::unique_ptr<Collider::Native>> colliderNatives_;
    std::vector<RigidBody::Native*> bodies_;       ///< in the world
    std::vector<Collider::Native*> standalone_;    ///< static colliders and static triggers in the world
    std::vector<RigidBody::Native*> dirtyBodies_;
    std::vector<Collider::Native*> dirtyColliders_;
    std::vector<StepListener*> listeners_;
    std::vector<Contact> touching_;  ///< pairs touching after the last step, sorted by key
    bool flushing_ = false;
    /// Moves on whenever a static collider comes into the world, leaves it or moves.
    unsigned staticsGeneration_ = 0;
    /// A few rays in different places keep theirs: the cameras', a boat's look-out, each car's
    /// wheels (one gathering holds all four of a car's).
    NearbyStatics nearby_[8];
    size_t nextNearby_ = 0;
};

}  // namespace straddle
