/*
 * Keeps a Bullet world in step with the collider and rigid body components. Component events
 * create native records and mark them dirty; settle then works the marks off, colliders before
 * bodies, and afterwards follows transforms that code has moved, which it notices by comparing
 * change counters. A collider becomes a standalone static or trigger, a child shape in its body's
 * compound, or a trigger carried by a body. Each step flushes pending changes, applies queued
 * forces, simulates, writes the poses of moving bodies back to their transforms, calls the
 * listeners and then deals with contacts. The write-back records the new counters, so the world
 * does not mistake its own moves for moves by code.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/physics_shapes.h"
#include "engine/runtime.h"
#include "platform/object.h"

namespace straddle {

namespace {

// The world is kept together with the runtime it was made for; existing() hands it out only while
// that same runtime is current.
PhysicsWorld* g_world = nullptr;
Runtime* g_worldRuntime = nullptr;

constexpr float kPoseEpsilon = 1e-5f;
constexpr float kSleepLinear = 0.05f, kSleepAngular = 0.05f;

using namespace PhysicsGroup;
// Bullet pairs two objects only if each one's mask accepts the other's group, so these masks must
// stay symmetric. Statics and kinematic bodies leave each other out, for example, so a kinematic
// body passes through level geometry without contacts.
constexpr int kDynamicMask = kDynamic | kStatic | kKinematic | kStaticTrigger | kMovingTrigger;
constexpr int kKinematicMask = kDynamic | kStaticTrigger | kMovingTrigger;
constexpr int kStaticMask = kDynamic | kMovingTrigger;
constexpr int kStaticTriggerMask = kDynamic | kKinematic | kMovingTrigger;
constexpr int kMovingTriggerMask = kDynamic | kStatic | kKinematic | kStaticTrigger | kMovingTrigger;

/// A kinematic body reads its pose from here; Bullet derives its velocity from the change.
class KinematicState : public btMotionState {
public:
    explicit KinematicState(const btTransform& t) : pose(t) {}
    void getWorldTransform(btTransform& t) const override { t = pose; }
    // Code owns the pose of a kinematic body, so whatever Bullet would write back is dropped.
    void setWorldTransform(const btTransform&) override {}
    btTransform pose;
};

// A quaternion and its negative are the same rotation, hence the inner abs: a dot of -1 counts as
// equal. The dot is the cosine of half the angle between the two, so with this epsilon turns of
// less than about half a degree count as no change.
bool samePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseEpsilon * kPoseEpsilon) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::abs(std::abs(qa.dot(qb)) - 1.0f) < kPoseEpsilon;
}

/// Bit for bit: placing again at such a frame writes exactly what is there.
bool sameBits(const btTransform& a, const btTransform& b) {
    // Three scalars a row are compared, because the fourth one in a Bullet vector is padding and
    // may differ between equal frames.
    for (int row = 0; row < 3; ++row)
        if (std::memcmp(&a.getBasis()[row][0], &b.getBasis()[row][0], 3 * sizeof(btScalar))) return false;
    return !std::memcmp(&a.getOrigin()[0], &b.getOrigin()[0], 3 * sizeof(btScalar));
}

// The shape offset is applied last and so in the collider's own rotated axes. An unrotated
// collider centred at y = 3 with an offset of -0.5 puts its shape at y = 2.5; a tilted plane has
// its slab pushed along its own down direction.
btTransform colliderFrame(const Collider& c, const btTransform& shapeOffset) {
    const Transform& t = c.transform();
    return btTransform(toBt(t.rotation()), toBt(t.transformPoint(c.center))) * shapeOffset;
}

bool scaleChanged(Vec3 a, Vec3 b) { return (a - b).length() > 1e-5f; }

// With no scene this is false for everything, so an unload without a scene drops nothing.
bool liveIn(const GameObject& o, const Scene* scene) { return scene && o.scene() == scene; }

}  // namespace

// ---- lifetime ----

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    dynamics_->setGravity({0, -9.81f, 0});
    // Static level geometry never moves by itself: recomputing its boxes every step is waste.
    dynamics_->setForceUpdateAllAabbs(false);
}

// Bodies leave first and take their triggers out of the world with them, then the standalone
// colliders go. Components that outlive the world get a null native, so they hold no pointer into
// freed records. The dynamics world refers to the dispatcher, broadphase and solver by raw pointer
// and is therefore destroyed while those still exist.
PhysicsWorld::~PhysicsWorld() {
    listeners_.clear();
    for (auto& b : bodyNatives_) {
        removeBodyFromWorld(*b);
        if (b->component) b->component->setNative(nullptr);
    }
    for (auto& c : colliderNatives_) {
        tearDownStandalone(*c);
        if (c->collider) c->collider->setNative(nullptr);
    }
    for (auto& c : colliderNatives_) c->object.reset();
    bodyNatives_.clear();
    colliderNatives_.clear();
    dynamics_.reset();
    if (g_world == this) {
        g_world = nullptr;
        g_worldRuntime = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::existing() {
    Runtime* rt = Runtime::current();
    return rt && g_world && g_worldRuntime == rt ? g_world : nullptr;
}

PhysicsWorld* PhysicsWorld::get() {
    if (PhysicsWorld* w = existing()) return w;
    Runtime* rt = Runtime::current();
    if (!rt) return nullptr;
    // The runtime's stepper holds the world, so the world ends with the runtime, after every
    // component of it has been destroyed.
    auto world = std::make_shared<PhysicsWorld>(*rt);
    g_world = world.get();
    g_worldRuntime = rt;
    // This capture is what owns the world: replacing or clearing the stepper can destroy it.
    rt->physicsStepper = [world](float dt) { world->step(dt); };
    auto previous = rt->beforeSceneUnload;
    PhysicsWorld* raw = world.get();
    // The hook holds a plain pointer, so it does not prolong the world's life. It compares that
    // pointer with existing() before using it, and runs whatever hook was installed earlier first.
    rt->beforeSceneUnload = [raw, previous] {
        if (previous) previous();
        if (PhysicsWorld::existing() == raw) raw->beforeSceneUnload();
    };
    return g_world;
}

void PhysicsWorld::beforeSceneUnload() {
    const Scene* scene = runtime_.scene();
    // Contacts go first, while the objects and colliders they point to can still be asked for
    // their scene. One end in the scene is enough to drop a contact.
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [&](const Contact& c) {
                                       return liveIn(*c.objectA, scene) || liveIn(*c.objectB, scene) ||
                                              (c.colliderA && liveIn(c.colliderA->gameObject(), scene)) ||
                                              (c.colliderB && liveIn(c.colliderB->gameObject(), scene));
                                   }),
                    touching_.end());
    // The scene's objects go away as a whole: their natives go now, before any destructor or
    // "when disabled" call-in could ask for a rebuild over half-destroyed objects.
    std::vector<Collider*> colliders;
    // The colliders are gathered into a list of their own because colliderDestroyed erases from
    // colliderNatives_, which would upset a loop running over it. The bodies below are handled in
    // the same way.
    for (auto& c : colliderNatives_)
        if (liveIn(c->collider->gameObject(), scene)) colliders.push_back(c->collider);
    for (auto* c : colliders) colliderDestroyed(*c);
    std::vector<RigidBody*> bodies;
    for (auto& b : bodyNatives_)
        if (liveIn(b->component->gameObject(), scene)) bodies.push_back(b->component);
    for (auto* b : bodies) bodyDestroyed(*b);
}

// Adding a listener twice has no effect, so it hears afterStep once per step.
void PhysicsWorld::addListener(StepListener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void PhysicsWorld::removeListener(StepListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

// ---- natives ----

RigidBody::Native& PhysicsWorld::native(RigidBody& body) {
    // Records are made on first use. A record that belongs to another world does not count and is
    // replaced by a new one. The vector holds pointers to the records, so the returned reference
    // survives later growth of the vector.
    if (auto* n = body.native(); n && n->world == this) return *n;
    auto n = std::make_unique<RigidBody::Native>();
    n->serial = nextSerial_++;
    n->component = &body;
    n->transform = &body.transform();
    n->world = this;
    n->compound = std::make_unique<btCompoundShape>();
    n->placeholder = std::make_unique<btSphereShape>(0.05f);
    // Bullet treats a mass of 0 as immovable, so even a massless component starts with 0.001.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(body.mass(), 0.001f), nullptr, n->compound.get());
    n->rigid = std::make_unique<btRigidBody>(info);
    // The cast to PhysicsOwner comes before the pointer turns into void*, because colliderOf reads
    // it back as a PhysicsOwner and only then casts down by kind. Storing the derived pointer
    // directly could give the wrong address.
    n->rigid->setUserPointer(static_cast<PhysicsOwner*>(n.get()));
    n->rigid->setSleepingThresholds(kSleepLinear, kSleepAngular);
    n->rigid->setWorldTransform(bodyFrameOf(body));
    n->rigid->setInterpolationWorldTransform(n->rigid->getWorldTransform());
    body.setNative(n.get());
    bodyNatives_.push_back(std::move(n));
    return *bodyNatives_.back();
}

Collider::Native& PhysicsWorld::native(Collider& collider) {
    if (auto* n = collider.native(); n && n->world == this) return *n;
    auto n = std::make_unique<Collider::Native>();
    n->serial = nextSerial_++;
    n->collider = &collider;
    n->transform = &collider.transform();
    n->world = this;
    collider.setNative(n.get());
    colliderNatives_.push_back(std::move(n));
    return *colliderNatives_.back();
}

// Bullet puts a body's origin at its centre of mass, so the frame sits there and not at the
// object's position. An unrotated, unscaled object at y = 1 with a centre of mass at -0.5 has its
// frame at y = 0.5. syncBack undoes this shift.
btTransform PhysicsWorld::bodyFrameOf(const RigidBody& body) const {
    const Transform& t = body.transform();
    return btTransform(toBt(t.rotation()), toBt(t.transformPoint(body.centerOfMass)));
}

// The flag keeps a body from being queued twice. rebuildBody clears it at its start, so later
// changes can queue the body again.
void PhysicsWorld::markBody(RigidBody::Native& b) {
    if (b.dirty) return;
    b.dirty = true;
    dirtyBodies_.push_back(&b);
}

void PhysicsWorld::markCollider(Collider::Native& c) {
    if (c.dirty) return;
    c.dirty = true;
    dirtyColliders_.push_back(&c);
}

// Goes through the whole subtree, including colliders under nested bodies, and creates records for
// colliders that have none. resolveCollider later works out which body each belongs to.
void PhysicsWorld::markSubtree(GameObject& root) {
    for (auto& comp : root.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get())) markCollider(native(*c));
    for (auto* child : root.children()) markSubtree(*child);
}

// ---- events from the components ----

void PhysicsWorld::bodyWoke(RigidBody& body) {
    markBody(native(body));
    markSubtree(body.gameObject());
}

void PhysicsWorld::bodySlept(RigidBody& body) {
    // A body without a record here was never part of this world, so there is nothing to undo and
    // no record is created.
    RigidBody::Native* b = body.native();
    if (!b || b->world != this) return;
    markBody(*b);
    markSubtree(body.gameObject());
}

void PhysicsWorld::bodyDestroyed(RigidBody& body) {
    RigidBody::Native* b = body.native();
    if (!b || b->world != this) return;
    removeBodyFromWorld(*b);
    // Both loops check the owner because another body may have claimed a collider while it was
    // still listed here.
    for (auto* c : b->parts) if (c->body == b) { c->body = nullptr; c->role = ColliderRole::None; }
    for (auto* c : b->triggers) if (c->body == b) { tearDownStandalone(*c); c->body = nullptr; c->role = ColliderRole::None; }
    // The dirty queue and the contacts hold plain pointers, so they are cleared of this body
    // before its record is freed below.
    dirtyBodies_.erase(std::remove(dirtyBodies_.begin(), dirtyBodies_.end(), b), dirtyBodies_.end());
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [&](const Contact& k) { return k.bodyA == &body || k.bodyB == &body; }),
                    touching_.end());
    body.setNative(nullptr);
    bodyNatives_.erase(std::remove_if(bodyNatives_.begin(), bodyNatives_.end(),
                                      [&](auto& p) { return p.get() == b; }),
                       bodyNatives_.end());
}

void PhysicsWorld::bodySettingsChanged(RigidBody& body) {
    RigidBody::Native* b = body.native();
    // A body outside the world needs nothing now, since addBodyToWorld applies the settings when
    // it enters.
    if (!b || b->world != this || !b->inWorld) return;
    applySettings(*b);
}

void PhysicsWorld::colliderChanged(Collider& collider, bool woke) {
    // Only a waking collider gets a record. A change to one that this world does not know is
    // ignored, because its record is built from the current values later on.
    if (woke) {
        markCollider(native(collider));
    } else if (auto* c = collider.native(); c && c->world == this) {
        markCollider(*c);
    }
}

void PhysicsWorld::colliderDestroyed(Collider& collider) {
    Collider::Native* c = collider.native();
    if (!c || c->world != this) return;
    forgetCollider(*c);
    collider.setNative(nullptr);
    colliderNatives_.erase(std::remove_if(colliderNatives_.begin(), colliderNatives_.end(),
                                          [&](auto& p) { return p.get() == c; }),
                           colliderNatives_.end());
}

void PhysicsWorld::forgetCollider(Collider::Native& c) {
    if (RigidBody::Native* b = c.body) {
        // The compound keeps pointing at the shape until the body's next rebuild.
        b->parts.erase(std::remove(b->parts.begin(), b->parts.end(), &c), b->parts.end());
        b->triggers.erase(std::remove(b->triggers.begin(), b->triggers.end(), &c), b->triggers.end());
        // The compound holds its children by raw pointer, so the shape moves to the body's retired
        // list instead of dying with the collider. rebuildBody frees it once the compound has been
        // emptied.
        if (c.role == ColliderRole::Part && c.shape) b->retired.push_back(std::move(c.shape));
        releaseFromBody(c);
        markBody(*b);
    }
    tearDownStandalone(c);
    dirtyColliders_.erase(std::remove(dirtyColliders_.begin(), dirtyColliders_.end(), &c), dirtyColliders_.end());
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [&](const Contact& k) { return k.colliderA == c.collider || k.colliderB == c.collider; }),
                    touching_.end());
}

// ---- structure ----

void PhysicsWorld::settle(bool placeTriggers) {
    // Rebuilding may call back into code that asks for another settle; such a nested call returns
    // at once and leaves the work to the outer one.
    if (flushing_) return;
    flushing_ = true;
    // Colliders come before bodies because resolving a collider may mark its old and new bodies
    // for the rebuild that follows. The loop goes by index, so it tolerates a queue that grows
    // while it runs.
    for (size_t i = 0; i < dirtyColliders_.size(); ++i) resolveCollider(*dirtyColliders_[i]);
    dirtyColliders_.clear();
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) rebuildBody(*dirtyBodies_[i]);
    dirtyBodies_.clear();
    for (auto* b : bodies_)
        if (!leftAlone(*b)) followCodeMoves(*b);
    for (auto* c : standalone_) {
        const Transform& t = *c->transform;
        // An equal counter means that the transform has not been touched since the last look,
        // which spares still level geometry the cost of working out its frame.
        if (t.changeCount() == c->seenChange) continue;
        c->seenChange = t.changeCount();
        if (scaleChanged(t.lossyScale(), c->builtScale)) {
            // Only marked here: resolving it now would tear it down and erase it from standalone_
            // in the middle of this loop.
            markCollider(*c);
            continue;
        }
        btTransform frame = colliderFrame(*c->collider, c->shapeOffset);
        // The counter can change while the pose stays the same. Stopping here avoids waking
        // neighbours and throwing away gathered statics for nothing.
        if (samePose(frame, c->object->getWorldTransform())) continue;
        c->object->setWorldTransform(frame);
        c->object->setInterpolationWorldTransform(frame);
        dynamics_->updateSingleAabb(c->object.get());
        wakeTouching(c->object.get());
        // The raycasts keep lists of nearby statics, each tied to this number; raising it makes
        // them gather again.
        if (c->role == ColliderRole::Static) ++staticsGeneration_;
    }
    // A collider rescaled above waits for its rebuild here.
    for (size_t i = 0; i < dirtyColliders_.size(); ++i) resolveCollider(*dirtyColliders_[i]);
    dirtyColliders_.clear();
    if (placeTriggers)
        for (auto* b : bodies_) placeBodyTriggers(*b);
    flushing_ = false;
}

void PhysicsWorld::resolveCollider(Collider::Native& c) {
    c.dirty = false;
    Collider& col = *c.collider;
    // A disabled collider stays at None, and so does one under an inactive body: it does not turn
    // into static geometry. Otherwise the owner decides between a body role and a standalone one,
    // and the trigger flag picks within the pair.
    ColliderRole want = ColliderRole::None;
    RigidBody* owner = col.attachedBody();
    if (col.isActiveAndEnabled()) {
        if (owner)
            want = owner->isActiveAndEnabled() ? (col.trigger() ? ColliderRole::BodyTrigger : ColliderRole::Part)
                                               : ColliderRole::None;
        else
            want = col.trigger() ? ColliderRole::StaticTrigger : ColliderRole::Static;
    }
    // Parts and body triggers are settled by their body's rebuild.
    if (c.body) markBody(*c.body);
    if (owner && (want == ColliderRole::Part || want == ColliderRole::BodyTrigger)) markBody(native(*owner));
    // The standalone object is torn down even if the role stays the same, so that a new size or
    // centre reaches the shape when it is set up again.
    if (c.role == ColliderRole::Static || c.role == ColliderRole::StaticTrigger) tearDownStandalone(c);
    if (want == ColliderRole::Static || want == ColliderRole::StaticTrigger) setupStandalone(c, want);
}

void PhysicsWorld::collectColliders(GameObject& o, std::vector<Collider::Native*>& parts,
                                    std::vector<Collider::Native*>& triggers, bool root) {
    // A child that is inactive or has a body of its own ends the walk, as what lies beneath it is
    // not this body's. The root is exempt because it carries the body itself, and the caller has
    // checked that it is active.
    if (!root && (!o.activeSelf() || o.getComponent<RigidBody>())) return;
    for (auto& comp : o.components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || !c->enabled()) continue;
        (c->trigger() ? triggers : parts).push_back(&native(*c));
    }
    for (auto* child : o.children()) collectColliders(*child, parts, triggers, false);
}

// Leaves the body's own lists alone, because rebuildBody calls this while looping over them.
// Callers update the lists themselves.
void PhysicsWorld::releaseFromBody(Collider::Native& c) {
    if (c.role == ColliderRole::BodyTrigger) tearDownStandalone(c);
    c.body = nullptr;
    c.role = ColliderRole::None;
    c.childIndex = -1;
}

void PhysicsWorld::rebuildBody(RigidBody::Native& b) {
    b.dirty = false;
    b.triggersPlaced = false;
    RigidBody& rb = *b.component;
    std::vector<Collider::Native*> parts, triggers;
    bool live = rb.isActiveAndEnabled();
    if (live) collectColliders(rb.gameObject(), parts, triggers, true);

    // Those that left the body go back to nothing; a collider now under another body was
    // claimed by it already.
    auto keep = [&](Collider::Native* c) {
        return std::find(parts.begin(), parts.end(), c) != parts.end() ||
               std::find(triggers.begin(), triggers.end(), c) != triggers.end();
    };
    for (auto* c : b.parts) if (c->body == &b && !keep(c)) releaseFromBody(*c);
    for (auto* c : b.triggers) if (c->body == &b && !keep(c)) releaseFromBody(*c);
    for (auto* c : b.triggers)
        if (c->body == &b && std::find(parts.begin(), parts.end(), c) != parts.end()) releaseFromBody(*c);

    // The compound is rebuilt whole: structure changes are rare, moves are handled in place.
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    // The compound has no children now, so nothing points at the retired shapes any more.
    b.retired.clear();
    // This inverse turns world poses into poses relative to the centre of mass. With an unrotated
    // body frame at y = 1, a collider at y = 3 gets a local y of 2.
    btTransform frameInv = bodyFrameOf(rb).inverse();
    for (auto* c : parts) {
        if (c->role == ColliderRole::BodyTrigger) tearDownStandalone(*c);
        Vec3 scale = c->collider->transform().lossyScale();
        c->shape = buildColliderShape(*c->collider, scale, c->shapeOffset);
        c->builtScale = scale;
        c->local = frameInv * colliderFrame(*c->collider, c->shapeOffset);
        // Read before the child is added, the count is the slot it will take. colliderOf uses it
        // to find the collider behind a hit, and followCodeMoves to move the right child.
        c->childIndex = b.compound->getNumChildShapes();
        c->seenChange = c->collider->transform().changeCount();
        c->role = ColliderRole::Part;
        c->body = &b;
        b.compound->addChildShape(c->local, c->shape.get());
    }
    b.empty = parts.empty();
    // The small sphere gives a body without colliders an extent and some inertia. Because b.empty
    // is set, applySettings gives the body a mask of 0, so the sphere collides with nothing.
    if (b.empty) b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
    b.compound->recalculateLocalAabb();
    b.parts = std::move(parts);

    for (auto* c : triggers) {
        Vec3 scale = c->collider->transform().lossyScale();
        bool fresh = c->role != ColliderRole::BodyTrigger || c->body != &b || scaleChanged(scale, c->builtScale);
        if (fresh) {
            tearDownStandalone(*c);
            c->shape = buildColliderShape(*c->collider, scale, c->shapeOffset);
            c->builtScale = scale;
            c->object = std::make_unique<btCollisionObject>();
            c->object->setCollisionShape(c->shape.get());
            c->object->setUserPointer(static_cast<PhysicsOwner*>(c));
            // No contact response means that overlaps are reported but nothing is pushed. The
            // kinematic flag marks an object that is moved from outside, here by
            // placeBodyTriggers.
            c->object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
            c->object->setActivationState(DISABLE_DEACTIVATION);
            // Without this the trigger would overlap the very body that carries it.
            c->object->setIgnoreCollisionCheck(b.rigid.get(), true);
        }
        c->local = frameInv * colliderFrame(*c->collider, c->shapeOffset);
        c->seenChange = c->collider->transform().changeCount();
        c->role = ColliderRole::BodyTrigger;
        c->body = &b;
    }
    b.triggers = std::move(triggers);

    if (!live) {
        removeBodyFromWorld(b);
        return;
    }
    if (!b.inWorld) {
        // The transform may have moved while the body was out of the world, so its current pose is
        // taken on entry.
        btTransform frame = bodyFrameOf(rb);
        b.rigid->setWorldTransform(frame);
        b.rigid->setInterpolationWorldTransform(frame);
        b.seenChange = rb.transform().changeCount();
        addBodyToWorld(b);
    } else {
        applySettings(b);
        dynamics_->updateSingleAabb(b.rigid.get());
        if (!rb.kinematic()) b.rigid->activate(true);
        // Bodies asleep against the old shape have to notice that it may have shrunk or gone.
        wakeTouching(b.rigid.get());
    }
    for (auto* c : b.triggers) {
        if (c->inWorld) continue;
        // Placed before it is added, so the broadphase takes it in at the right spot and not at
        // the origin.
        c->object->setWorldTransform(b.rigid->getWorldTransform() * c->local);
        dynamics_->addCollisionObject(c->object.get(), kMovingTrigger, kMovingTriggerMask);
        c->inWorld = true;
    }
}

void PhysicsWorld::setupStandalone(Collider::Native& c, ColliderRole role) {
    Collider& col = *c.collider;
    Vec3 scale = col.transform().lossyScale();
    c.shape = buildColliderShape(col, scale, c.shapeOffset);
    c.builtScale = scale;
    btTransform frame = colliderFrame(col, c.shapeOffset);
    int group, mask;
    if (role == ColliderRole::Static) {
        // A fixed rigid body rather than a bare object: wheel rays and the solver need one.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
        // A mass of 0 makes the body immovable, and the start transform places it before it enters
        // the broadphase.
        info.m_startWorldTransform = frame;
        c.object = std::make_unique<btRigidBody>(info);
        group = kStatic;
        mask = kStaticMask;
    } else {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setWorldTransform(frame);
        c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c.object->setActivationState(DISABLE_DEACTIVATION);
        group = kStaticTrigger;
        mask = kStaticTriggerMask;
    }
    c.object->setUserPointer(static_cast<PhysicsOwner*>(&c));
    c.object->setInterpolationWorldTransform(frame);
    if (role == ColliderRole::Static)
        dynamics_->addRigidBody(static_cast<btRigidBody*>(c.object.get()), group, mask);
    else
        dynamics_->addCollisionObject(c.object.get(), group, mask);
    c.inWorld = true;
    c.role = role;
    c.seenChange = col.transform().changeCount();
    standalone_.push_back(&c);
    if (role == ColliderRole::Static) ++staticsGeneration_;
}

// Looks through the contact manifolds for partners of the object and wakes the dynamic ones.
// Manifolds can exist without actual contact points, so close neighbours may wake too. When an
// object is about to leave the world this has to run first, as its manifolds go with it.
void PhysicsWorld::wakeTouching(const btCollisionObject* object) {
    // Bullet leaves a sleeping body hanging in the air when what held it goes away.
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == object ? m->getBody1()
                                         : m->getBody1() == object ? m->getBody0()
                                                                   : nullptr;
        if (!other) continue;
        if (auto* r = const_cast<btRigidBody*>(btRigidBody::upcast(other)); r && !r->isStaticOrKinematicObject())
            r->activate(true);
    }
}

// Serves body triggers as well as standalone colliders. The shape and the owning body are left as
// they are, and a body trigger also keeps its role, which the caller has to change if needed.
void PhysicsWorld::tearDownStandalone(Collider::Native& c) {
    // Gathered lists of statics hold pointers to such objects, so they are made stale before this
    // one is freed.
    if (c.role == ColliderRole::Static && c.object) ++staticsGeneration_;
    if (c.object && c.inWorld) {
        wakeTouching(c.object.get());
        // Static colliders went in as rigid bodies and must leave that way, because the dynamics
        // world keeps a separate list of those.
        if (auto* r = btRigidBody::upcast(c.object.get()))
            dynamics_->removeRigidBody(r);
        else
            dynamics_->removeCollisionObject(c.object.get());
    }
    c.inWorld = false;
    c.object.reset();
    standalone_.erase(std::remove(standalone_.begin(), standalone_.end(), &c), standalone_.end());
    if (c.role == ColliderRole::Static || c.role == ColliderRole::StaticTrigger) c.role = ColliderRole::None;
}

void PhysicsWorld::addBodyToWorld(RigidBody::Native& b) {
    // Settings come first because they work out the group and mask that addRigidBody needs below.
    applySettings(b);
    if (!b.inWorld) {
        dynamics_->addRigidBody(b.rigid.get(), b.group, b.mask);
        b.inWorld = true;
        bodies_.push_back(&b);
    }
    if (!b.component->kinematic()) b.rigid->activate(true);
}

void PhysicsWorld::removeBodyFromWorld(RigidBody::Native& b) {
    // The triggers leave even if the body itself is not in the world. Their objects are kept, and
    // rebuildBody adds them again when the body returns.
    for (auto* c : b.triggers) {
        if (c->object && c->inWorld) dynamics_->removeCollisionObject(c->object.get());
        c->inWorld = false;
    }
    if (!b.inWorld) return;
    wakeTouching(b.rigid.get());
    dynamics_->removeRigidBody(b.rigid.get());
    b.inWorld = false;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
}

void PhysicsWorld::applyMass(RigidBody::Native& b) {
    btRigidBody& r = *b.rigid;
    RigidBody& rb = *b.component;
    if (rb.kinematic()) {
        r.setMassProps(0, {0, 0, 0});
        // Setting a mass of 0 makes Bullet flag the body as static, so that flag is cleared after
        // the call and the kinematic one put in its place.
        r.setCollisionFlags((r.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
        if (!b.motion) b.motion = std::make_unique<KinematicState>(r.getWorldTransform());
        // Attaching a motion state makes Bullet read the pose from it at once, so it must hold the
        // current pose first or the body would jump to an old one.
        static_cast<KinematicState*>(b.motion.get())->pose = r.getWorldTransform();
        r.setMotionState(b.motion.get());
        r.setLinearVelocity({0, 0, 0});
        r.setAngularVelocity({0, 0, 0});
        // A kinematic body must not fall asleep, or Bullet would stop following its pose. The
        // forced variant replaces the state whatever it was before.
        r.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        float mass = std::max(rb.mass(), 0.001f);
        btVector3 inertia(0, 0, 0);
        b.compound->calculateLocalInertia(mass, inertia);
        r.setMassProps(mass, inertia);
        r.setCollisionFlags(r.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                       btCollisionObject::CF_STATIC_OBJECT));
        if (b.motion) {
            // Detached before it is freed, since the body holds the motion state by raw pointer.
            r.setMotionState(nullptr);
            b.motion.reset();
        }
        // Leaving kinematic: the body may sleep again (a vehicle keeps its own never-sleep).
        if (b.kinematicApplied && r.getActivationState() == DISABLE_DEACTIVATION) r.forceActivationState(ACTIVE_TAG);
    }
    // Bullet's setMassProps stores the inertia in body axes only; this brings the world-space
    // tensor up to date for the current rotation.
    r.updateInertiaTensor();
    b.kinematicApplied = rb.kinematic();
}

void PhysicsWorld::applySettings(RigidBody::Native& b) {
    btRigidBody& r = *b.rigid;
    RigidBody& rb = *b.component;
    // Compared before applyMass, which overwrites kinematicApplied.
    bool kinematicChanged = b.kinematicApplied != rb.kinematic();
    applyMass(b);

    int mask = rb.constraints();
    btVector3 linear(mask & kFreezePositionX ? 0 : 1, mask & kFreezePositionY ? 0 : 1, mask & kFreezePositionZ ? 0 : 1);
    btVector3 angular(mask & kFreezeRotationX ? 0 : 1, mask & kFreezeRotationY ? 0 : 1, mask & kFreezeRotationZ ? 0 : 1);
    r.setLinearFactor(linear);
    r.setAngularFactor(angular);
    // A frozen axis stops at once: factors only scale what is applied from now on.
    r.setLinearVelocity(r.getLinearVelocity() * linear);
    r.setAngularVelocity(r.getAngularVelocity() * angular);

    if (rb.drag != b.appliedDrag || rb.angularDrag != b.appliedAngularDrag) {
        // Bullet's damping is the share of velocity lost in one second, so a drag d becomes 1 -
        // exp(-d). Drag 1 gives about 0.632, leaving 0.368 of the speed after a second, however
        // long the steps are. Negative drag counts as 0.
        auto perSecond = [](float d) { return std::clamp(1.0f - std::exp(-std::max(d, 0.0f)), 0.0f, 1.0f); };
        r.setDamping(perSecond(rb.drag), perSecond(rb.angularDrag));
        b.appliedDrag = rb.drag;
        b.appliedAngularDrag = rb.angularDrag;
    }
    int gravity = rb.useGravity ? 1 : 0;
    // appliedGravity holds 0 or 1 once applied. setGravity below sets it to -1, which equals
    // neither and so forces the new value in.
    if (gravity != b.appliedGravity || kinematicChanged) {
        if (rb.useGravity) {
            r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            r.setGravity(dynamics_->getGravity());
        } else {
            // The flag is needed as well as the zero: without it Bullet would hand the world's
            // gravity back whenever the body is added again or the world's gravity changes.
            r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            r.setGravity({0, 0, 0});
        }
        b.appliedGravity = gravity;
    }

    int group = b.empty ? kNothing : rb.kinematic() ? kKinematic : kDynamic;
    int groupMask = b.empty ? 0 : rb.kinematic() ? kKinematicMask : kDynamicMask;
    // Bullet takes group and mask when a body is added, so a change means taking it out and
    // putting it back. Our own bodies_ list stays as it is.
    if (b.inWorld && (group != b.group || groupMask != b.mask)) {
        dynamics_->removeRigidBody(b.rigid.get());
        b.group = group;
        b.mask = groupMask;
        dynamics_->addRigidBody(b.rigid.get(), group, groupMask);
    }
    b.group = group;
    b.mask = groupMask;
    if (!rb.kinematic()) r.activate(true);
}

// A quick test that lets settle skip untouched bodies. Drag, angular drag and gravity use are
// compared here because they are plain fields; whatever followCodeMoves reacts to must be checked
// here too, or it would go unnoticed.
bool PhysicsWorld::leftAlone(const RigidBody::Native& b) {
    const RigidBody& rb = *b.component;
    if (b.transform->changeCount() != b.seenChange || rb.drag != b.appliedDrag ||
        rb.angularDrag != b.appliedAngularDrag || (rb.useGravity ? 1 : 0) != b.appliedGravity)
        return false;
    for (const auto* c : b.parts)
        if (c->transform->changeCount() != c->seenChange) return false;
    for (const auto* c : b.triggers)
        if (c->transform->changeCount() != c->seenChange) return false;
    return true;
}

void PhysicsWorld::followCodeMoves(RigidBody::Native& b) {
    RigidBody& rb = *b.component;
    Transform& t = rb.transform();
    if (rb.drag != b.appliedDrag || rb.angularDrag != b.appliedAngularDrag ||
        (rb.useGravity ? 1 : 0) != b.appliedGravity)
        applySettings(b);
    if (t.changeCount() != b.seenChange) {
        b.seenChange = t.changeCount();
        btTransform frame = bodyFrameOf(rb);
        if (!samePose(frame, b.rigid->getWorldTransform())) {
            if (rb.kinematic()) {
                // Only the target is set. Bullet reads it in the next step and derives the
                // velocity from the distance covered, which lets the body push others properly.
                static_cast<KinematicState*>(b.motion.get())->pose = frame;
            } else {
                // A move by code carries the body along, velocity and all.
                b.rigid->setWorldTransform(frame);
                b.rigid->setInterpolationWorldTransform(frame);
                // Sleeping objects do not get their boxes refreshed by the step, so the broadphase
                // is told of the move here.
                dynamics_->updateSingleAabb(b.rigid.get());
                b.rigid->activate(true);
            }
        }
    }
    bool moved = false;
    // The inverse is worked out on first need and then shared by all colliders of this body; most
    // calls find none that has changed.
    btTransform frameInv;
    bool haveInv = false;
    // A collider's pose relative to the body, when its transform changed since last seen; a new
    // scale cannot be patched into the compound and asks for a rebuild instead.
    enum class Change { None, Moved, Rebuild };
    auto relativePose = [&](auto& c, btTransform& local) {
        const Transform& ct = *c.transform;
        if (ct.changeCount() == c.seenChange) return Change::None;
        c.seenChange = ct.changeCount();
        if (scaleChanged(ct.lossyScale(), c.builtScale)) return Change::Rebuild;
        if (!haveInv) { frameInv = bodyFrameOf(rb).inverse(); haveInv = true; }
        local = frameInv * colliderFrame(*c.collider, c.shapeOffset);
        return Change::Moved;
    };
    for (auto* c : b.parts) {
        btTransform local;
        Change change = relativePose(*c, local);
        if (change == Change::Rebuild) {
            // The rebuild replaces the list being looped over and places every collider afresh, so
            // there is nothing left to do here and the loop must not go on.
            rebuildBody(b);
            return;
        }
        // A collider carried along with its body keeps its relative pose, so the compound stays
        // untouched.
        if (change == Change::None || samePose(local, c->local)) continue;
        c->local = local;
        // Passing false puts off the compound's bounds, which are worked out once below after all
        // children have moved.
        b.compound->updateChildTransform(c->childIndex, local, false);
        moved = true;
    }
    for (auto* c : b.triggers) {
        btTransform local;
        Change change = relativePose(*c, local);
        if (change == Change::Rebuild) {
            rebuildBody(b);
            return;
        }
        if (change == Change::Moved) {
            c->local = local;
            // The body's frame may be bit for bit the same, so the flag is dropped to make
            // placeBodyTriggers place the trigger again.
            b.triggersPlaced = false;
        }
    }
    if (moved) {
        wakeTouching(b.rigid.get());
        b.compound->recalculateLocalAabb();
        if (!rb.kinematic()) {
            // Moved parts spread the mass differently, so the inertia is calculated again. A
            // kinematic body has none to update.
            applyMass(b);
            b.rigid->activate(true);
        }
        dynamics_->updateSingleAabb(b.rigid.get());
    }
}

void PhysicsWorld::placeBodyTriggers(RigidBody::Native& b) {
    if (b.triggers.empty()) return;
    // A kinematic body's new pose waits in its motion state until Bullet reads it during the step.
    // Taking the rigid body's transform here would leave the triggers one step behind.
    btTransform frame = b.component->kinematic() && b.motion
                            ? static_cast<KinematicState*>(b.motion.get())->pose
                            : b.rigid->getWorldTransform();
    // Equal frames alone are not enough: the flag also says that no trigger has moved within the
    // body since the last placing.
    if (b.triggersPlaced && sameBits(frame, b.triggersPlacedAt)) return;
    for (auto* c : b.triggers) {
        if (!c->object) continue;
        btTransform world = frame * c->local;
        c->object->setWorldTransform(world);
        c->object->setInterpolationWorldTransform(world);
    }
    b.triggersPlacedAt = frame;
    b.triggersPlaced = true;
}

// ---- the step ----

void PhysicsWorld::step(float dt) {
    flush();
    for (auto* b : bodies_) {
        // Kept from before the solver runs, since a collision in this step changes the velocity.
        b->preStepVelocity = b->rigid->getLinearVelocity();
        if (!b->force.isZero()) {
            b->rigid->applyCentralForce(b->force);
            // A sleeping body would not be moved by the force, so it is woken. The queued force is
            // then zeroed and acts for this one step.
            b->rigid->activate(true);
            b->force.setZero();
        }
    }
    // With 0 substeps Bullet advances by exactly dt in a single step, without splitting or
    // interpolating, so the caller decides the step length.
    dynamics_->stepSimulation(dt, 0);
    // Poses are written back before the listeners run, so afterStep sees the transforms of this
    // step.
    syncBack();
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->afterStep(dt);
    std::vector<Contact> now;
    gatherContacts(now);
    deliverContacts(now);
}

void PhysicsWorld::syncBack() {
    for (auto* b : bodies_) {
        RigidBody& rb = *b->component;
        // Kinematic bodies are driven by their transforms, and sleeping ones have not moved, so
        // neither is written back.
        if (rb.kinematic() || !b->rigid->isActive()) continue;
        const btTransform& w = b->rigid->getWorldTransform();
        Transform& t = rb.transform();
        Quat rot = fromBt(w.getRotation());
        // Reverses bodyFrameOf: the scaled and rotated centre of mass is taken off again. A frame
        // at y = 0.5 with a centre of mass at -0.5 gives back the object's y = 1.
        Vec3 com = rot * straddle::scale(t.lossyScale(), rb.centerOfMass);
        t.setRotation(rot);
        t.setPosition(fromBt(w.getOrigin()) - com);
        // Counters are read after both writes, for the colliders too, as the body's move changes
        // their transforms. Otherwise the next settle would take this for a move by code.
        b->seenChange = t.changeCount();
        for (auto* c : b->parts) c->seenChange = c->transform->changeCount();
        for (auto* c : b->triggers) c->seenChange = c->transform->changeCount();
    }
}

// Unlike a plain move by code, this stops the body: velocities and queued forces are cleared. The
// transform is set first, so the call also works for a body that has no record here yet.
void PhysicsWorld::teleport(RigidBody& body, Vec3 position, Quat rotation) {
    Transform& t = body.transform();
    t.setRotation(rotation);
    t.setPosition(position);
    RigidBody::Native* b = body.native();
    if (!b || b->world != this) return;
    btTransform frame = bodyFrameOf(body);
    btRigidBody& r = *b->rigid;
    r.setWorldTransform(frame);
    // Bullet derives a kinematic body's velocity from the change since this interpolation pose.
    // Setting it and the motion state to the same frame keeps the jump from turning into a huge
    // velocity.
    r.setInterpolationWorldTransform(frame);
    r.setLinearVelocity({0, 0, 0});
    r.setAngularVelocity({0, 0, 0});
    r.setInterpolationLinearVelocity({0, 0, 0});
    r.setInterpolationAngularVelocity({0, 0, 0});
    r.clearForces();
    b->force.setZero();
    if (b->motion) static_cast<KinematicState*>(b->motion.get())->pose = frame;
    b->seenChange = t.changeCount();
    if (b->inWorld) {
        dynamics_->updateSingleAabb(&r);
        if (!body.kinematic()) r.activate(true);
        placeBodyTriggers(*b);
    }
}

void PhysicsWorld::setGravity(Vec3 g) {
    dynamics_->setGravity(toBt(g));
    for (auto& b : bodyNatives_) {
        // Marks gravity as not applied. Bodies outside the world pick up the new value from
        // applySettings when they enter.
        b->appliedGravity = -1;
        if (b->inWorld) applySettings(*b);
    }
}

// Finds the component behind a Bullet object. Objects without an owner, such as the overlap probe,
// give null, and so does a body that holds just its placeholder sphere. For a body the child index
// selects the part.
Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    auto* owner = static_cast<PhysicsOwner*>(object->getUserPointer());
    if (!owner) return nullptr;
    if (owner->kind == PhysicsOwner::Kind::Collider) return static_cast<Collider::Native*>(owner)->collider;
    auto* b = static_cast<RigidBody::Native*>(owner);
    if (b->empty || b->parts.empty()) return nullptr;
    for (auto* c : b->parts)
        if (c->childIndex == childIndex) return c->collider;
    // An index that matches no part, such as -1, still names a collider of the body that was hit:
    // its first.
    return b->parts.front()->collider;
}

}  // namespace straddle
