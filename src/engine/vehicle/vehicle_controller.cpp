/*
 * Turns player input into motion of a Bullet rigid body, either as a ray-cast car or truck or as a
 * hull on water. At each physics step the component binds its native half to the current chassis.
 * A ship then gets its water forces, while a car has its wheel list matched to Bullet's and
 * receives engine, steering and brake values per wheel. The native half keeps raw pointers into
 * the physics world, so chassis, ray caster and vehicle are set up and dropped together. Once the
 * world has stepped, contact, spin and steering angles flow back to the Wheel components and their
 * visuals.
 */
#include <algorithm>
#include <cmath>

#include "engine/vehicle/vehicle_native.h"
#include "platform/engine.h"
#include "platform/object.h"

namespace straddle {

namespace {

// Sizes the cap on suspension force only; the ship's buoyancy reads the world's gravity instead.
constexpr float kGravity = 9.81f;

/// Default tuning per kind: car, loaded truck, ship.
struct KindDefault {
    // A pointer to member, so one loop can fill every tuned value and the same pointer identifies
    // a value in the overridden list.
    float VehicleController::*field;
    float car, truck, ship;
};

const KindDefault kKindDefaults[] = {
    {&VehicleController::maxSteerAngle, 35, 30, 35},
    {&VehicleController::motorForce, 1500, 4000, 40000},
    {&VehicleController::brakeForce, 3000, 9000, 20000},
    {&VehicleController::maxSpeed, 25, 20, 12},
    {&VehicleController::suspensionStiffness, 30, 40, 30},
    {&VehicleController::suspensionDamping, 4.4f, 5.0f, 4.4f},
    {&VehicleController::suspensionCompression, 2.3f, 3.0f, 2.3f},
    {&VehicleController::frictionSlip, 2.0f, 1.8f, 2.0f},
    {&VehicleController::rollInfluence, 0.1f, 0.05f, 0.1f},
    {&VehicleController::rollingResistance, 0.6f, 0.6f, 0},
    {&VehicleController::engineBraking, 1.6f, 1.4f, 0},
    {&VehicleController::holdSpeed, 1.0f, 1.0f, 0},
    {&VehicleController::steerFadeSpeed, 9, 8, 0},
    {&VehicleController::reverseSteer, 0.75f, 0.75f, 1},
    {&VehicleController::strandedSeconds, 1.5f, 1.5f, 0},
    {&VehicleController::wedgedSeconds, 0.5f, 0.5f, 0},
};

// Any kind other than truck or ship weighs 1200; the number is used only for a body whose mass was
// not set.
float kindMass(const std::string& kind) { return kind == "truck" ? 4000 : kind == "ship" ? 8000 : 1200; }

bool isShip(const VehicleController& v) { return v.kind == "ship"; }

/// Wheels of this vehicle: on its object and below, but not under another body.
void collectWheels(GameObject& o, std::vector<Wheel*>& out, bool root) {
    // The root is exempt because it carries the vehicle's own RigidBody. Below it, a body of its
    // own or an inactive object ends the walk for that whole branch, so a towed or carried body
    // keeps its wheels to itself.
    if (!root && (!o.activeSelf() || o.getComponent<RigidBody>())) return;
    for (auto& c : o.components())
        if (auto* w = dynamic_cast<Wheel*>(c.get()); w && w->enabled()) out.push_back(w);
    for (auto* child : o.children()) collectWheels(*child, out, false);
}

// Finds the closest thing a wheel may stand on. Unsuitable objects are refused during the ray
// test, not after it, so that one lying in front does not hide the ground behind.
class WheelRayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    WheelRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* chassis)
        : ClosestRayResultCallback(from, to), chassis_(chassis) {
        // All bits set in group and mask, so collision layers do not filter the ray; the object
        // tests in needsCollision decide.
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Refuses the car's own chassis, triggers and whatever is not a rigid body, since castRay
        // hands the hit on as a btRigidBody.
        if (object == chassis_ || !object->hasContactResponse() || !btRigidBody::upcast(object)) return false;
        return standsOn(object);
    }
    /// A collider of its own (not a part of a body) may say that wheels never stand on it.
    static bool standsOn(const btCollisionObject* object) {
        auto* owner = static_cast<const PhysicsOwner*>(object->getUserPointer());
        // This test must come before the cast below: only an owner of kind Collider may be read as
        // a Collider::Native. Objects without an owner, or with another kind, count as ground.
        if (!owner || owner->kind != PhysicsOwner::Kind::Collider) return true;
        const Collider* c = static_cast<const Collider::Native*>(owner)->collider;
        return !c || c->wheelSurface;
    }

private:
    const btCollisionObject* chassis_;
};

}  // namespace

// Bullet's vehicle calls this for each wheel, and resetVehicle calls it to find the ground. The
// result is filled only on a hit; null means nothing to stand on. The fraction runs from 0 at the
// start to 1 at the end, so 0.25 on an 8 m ray is a hit 2 m along.
void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    WheelRayCallback cb(from, to, chassis_);
    world_.closestNearbyRayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(cb.m_collisionObject));
    if (!body) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return body;
}

// ---- registration ----

STRADDLE_REGISTER(Wheel) {
    type.field("radius", &Wheel::radius);
    type.field("width", &Wheel::width);
    type.field("steer", &Wheel::steer);
    type.field("drive", &Wheel::drive);
    type.field("handbrake", &Wheel::handbrake);
    type.field("suspensionRest", &Wheel::suspensionRest);
    type.field("spinDegrees", &Wheel::spinDegrees);
    type.field("steerDegrees", &Wheel::steerDegrees);
    type.field("grounded", &Wheel::grounded);
}

// Tuned values are registered as properties, so access by name goes through tuned and setTuned
// rather than straight to the member. The member pointer is a template argument, which gives each
// name its own pair of accessors.
#define STRADDLE_TUNED(name) \
    type.property(#name, &VehicleController::tuned<&VehicleController::name>, \
                  &VehicleController::setTuned<&VehicleController::name>)

STRADDLE_REGISTER(VehicleController) {
    type.field("kind", &VehicleController::kind);
    STRADDLE_TUNED(maxSteerAngle);
    STRADDLE_TUNED(motorForce);
    STRADDLE_TUNED(brakeForce);
    STRADDLE_TUNED(maxSpeed);
    STRADDLE_TUNED(suspensionStiffness);
    STRADDLE_TUNED(suspensionDamping);
    STRADDLE_TUNED(suspensionCompression);
    STRADDLE_TUNED(frictionSlip);
    STRADDLE_TUNED(rollInfluence);
    STRADDLE_TUNED(rollingResistance);
    STRADDLE_TUNED(engineBraking);
    STRADDLE_TUNED(holdSpeed);
    STRADDLE_TUNED(steerFadeSpeed);
    STRADDLE_TUNED(reverseSteer);
    STRADDLE_TUNED(strandedSeconds);
    STRADDLE_TUNED(wedgedSeconds);
    type.field("waterLevel", &VehicleController::waterLevel);
    type.field("hullLength", &VehicleController::hullLength);
    type.field("hullWidth", &VehicleController::hullWidth);
    type.field("floatDraft", &VehicleController::floatDraft);
    type.field("waterDrag", &VehicleController::waterDrag);
    type.field("rudderTorque", &VehicleController::rudderTorque);
    type.field("steerInput", &VehicleController::steerInput);
    type.field("throttleInput", &VehicleController::throttleInput);
    type.field("brakeInput", &VehicleController::brakeInput);
    type.field("handbrakeInput", &VehicleController::handbrakeInput);
    type.operation("resetVehicle", &VehicleController::resetVehicle);
}

#undef STRADDLE_TUNED

// ---- the component ----

VehicleController::~VehicleController() { delete native_; }

// Compares member pointers, not values: a field set to exactly its default still counts as
// overridden if it is in the list.
bool VehicleController::overridden(float VehicleController::*m) const {
    return std::find(overridden_.begin(), overridden_.end(), m) != overridden_.end();
}

void VehicleController::applyKindDefaults() {
    // An unknown kind is rewritten to car, so that later tests on the string, such as isShip,
    // agree with the tuning that was applied.
    if (kind != "car" && kind != "truck" && kind != "ship") {
        Log::error("VehicleController on \"" + gameObject().name() + "\": unknown kind \"" + kind +
                   "\"; car tuning is used");
        kind = "car";
    }
    // Overridden fields keep their value: a truck with its own motorForce still takes 9000 for
    // brakeForce from the table.
    for (auto& d : kKindDefaults)
        if (!overridden(d.field)) this->*d.field = kind == "truck" ? d.truck : kind == "ship" ? d.ship : d.car;
    if (RigidBody* rb = body(); rb && !rb->massSet()) rb->setMass(kindMass(kind));
}

void VehicleController::onCreate() { applyKindDefaults(); }

void VehicleController::onEnable() {}

// Looks the component up again only when the object's make-up counter has moved, as this is called
// several times per step. A null result is cached in the same way, so callers must test for it.
RigidBody* VehicleController::body() const {
    unsigned makeup = gameObject().makeupChanges();
    if (makeup != bodyMakeup_) {
        body_ = gameObject().getComponent<RigidBody>();
        bodyMakeup_ = makeup;
    }
    return body_;
}

// Signed speed along the nose, the body's local z axis; sideways sliding does not count. Moving at
// 10 m/s with the nose 60 degrees off the direction of travel reads 5. Without a native body it is
// 0.
float VehicleController::speed() const {
    RigidBody* rb = body();
    if (!rb || !rb->native()) return 0;
    const btRigidBody& r = *rb->native()->rigid;
    btVector3 forward = r.getWorldTransform().getBasis().getColumn(2);
    return r.getLinearVelocity().dot(forward);
}

// Gives -1 for reverse, 0 for neutral and 1 to 5 forward, from speed and throttle alone; nothing
// in the drive depends on it.
int VehicleController::gear() const {
    float v = speed();
    // Reverse shows as soon as the player asks for it near standstill, before the car actually
    // rolls back.
    if (throttleInput < -0.05f && v < 0.5f) return -1;
    if (std::abs(v) < 0.3f && std::abs(throttleInput) < 0.05f) return 0;
    if (v < 0) return -1;
    // Splits the speed range into five equal bands: 12 m/s of 25 gives 1 + 2 = 3. Top speed itself
    // would give 6, hence the clamp, and the floor of 1 keeps the division defined when maxSpeed
    // is 0.
    return std::clamp(1 + static_cast<int>(v / std::max(maxSpeed, 1.0f) * 5.0f), 1, 5);
}

// Counts the contacts found when Bullet last cast the wheel rays. It is 0 for a ship, which never
// gets a ray-cast vehicle.
int VehicleController::wheelsOnGround() const {
    if (!native_ || !native_->vehicle) return 0;
    int n = 0;
    for (int i = 0; i < native_->vehicle->getNumWheels(); ++i)
        if (native_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
    return n;
}

// Sets the vehicle upright at its present place, keeping only its heading; roll and pitch are
// dropped.
void VehicleController::resetVehicle() {
    RigidBody* rb = body();
    if (!rb) return;
    Transform& t = transform();
    Vec3 ahead = t.forward();
    ahead.y = 0;
    if (ahead.length() < 0.2f) {  // nose straight up or down: the roof shows the way
        ahead = t.up() * -1.0f;
        ahead.y = 0;
    }
    // Yaw 0 faces +z, so x comes first in atan2: a heading of (1, 0, 0) gives 90 degrees.
    float yaw = ahead.length() < 0.2f ? 0.0f : std::atan2(ahead.x, ahead.z) * kRadToDeg;
    Vec3 pos = t.position();
    // Stand the wheels on whatever lies below, or drop a little onto it.
    float lift = 0.5f;
    // A ship, or a car not yet attached, has no ray caster or wheels and is simply raised by half
    // a metre, as is a car with no ground in reach.
    if (native_ && native_->raycaster && !native_->wheels.empty()) {
        float lowest = native_->lowestWheelBottom();
        btVehicleRaycaster::btVehicleRaycasterResult hit;
        btVector3 from = toBt(pos + Vec3{0, 3, 0}), to = toBt(pos - Vec3{0, 5, 0});
        if (native_->raycaster->castRay(from, to, hit)) {
            // The lowest wheel bottom is zero or negative, measured from the vehicle's origin, so
            // subtracting it raises the car. Ground at 2.0 and a bottom at -0.6 put the origin at
            // 2.65, wheels 5 cm clear.
            pos.y = hit.m_hitPointInWorld.y() - lowest + 0.05f;
            lift = 0;
        }
    }
    pos.y += lift;
    rb->teleport(pos, Quat::euler(0, yaw, 0));
    // Puts the springs back to rest length with no relative speed, so compression from the old
    // pose does not kick the car in the new one.
    if (native_ && native_->vehicle) native_->vehicle->resetSuspension();
}

// The order matters. Attaching comes first because all that follows uses the chassis, and
// syncWheels must precede drive, which addresses Bullet's wheels by the index of our own list. A
// failed attach skips the step and is tried again at the next.
void VehicleController::onPhysicsStep() {
    PhysicsWorld* w = PhysicsWorld::get();
    if (!w) return;
    if (!native_) native_ = new Native(*this, *w);
    if (!native_->attach()) return;
    float dt = Time::delta();
    if (isShip(*this)) {
        native_->floatOnWater(dt);
        return;
    }
    native_->syncWheels(dt);
    native_->drive(dt);
    native_->watchStranded(dt);
    native_->watchWedged(dt);
}

void VehicleController::onDisable() {
    // The native half itself is kept; after enabling, the next physics step attaches it again and
    // rebuilds the wheels.
    if (native_) native_->detach();
}

// ---- the Bullet side ----

VehicleController::Native::~Native() { detach(); }

// The motion state's pose wins over the body's own when there is one; without a chassis the result
// is the identity.
btTransform VehicleController::Native::chassisFrame() const {
    if (!chassis) return btTransform::getIdentity();
    if (chassis->getMotionState()) {
        btTransform t;
        chassis->getMotionState()->getWorldTransform(t);
        return t;
    }
    return chassis->getWorldTransform();
}

// Runs every step and does little when nothing changed. Returns false when there is no body in
// this physics world to drive.
bool VehicleController::Native::attach() {
    RigidBody* rb = owner.body();
    RigidBody::Native* b = rb ? rb->native() : nullptr;
    btRigidBody* want = b && b->inWorld && &world == b->world ? b->rigid.get() : nullptr;
    // The ray caster and the vehicle hold the old chassis by raw pointer, so they must go before
    // another body, or none, takes its place.
    if (want != chassis) detach();
    if (!want) return false;
    if (!listening) {
        world.addListener(this);
        listening = true;
    }
    chassis = want;
    // A sleeping chassis would bank the suspension's pushes and leap when it wakes.
    if (!rb->kinematic() && chassis->getActivationState() != DISABLE_DEACTIVATION)
        chassis->forceActivationState(DISABLE_DEACTIVATION);
    // A ship needs only the chassis, and a vehicle already built for this chassis is kept.
    if (isShip(owner) || vehicle) return true;
    raycaster = std::make_unique<WheelRaycaster>(world, chassis);
    // The vehicle refers to the ray caster without owning it: the ray caster is made first here
    // and released last in detach.
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
    // Right is x, up is y and forward is z, the same z axis that speed measures along.
    vehicle->setCoordinateSystem(0, 1, 2);
    // From here Bullet updates the vehicle inside its own step, so it must be removed from the
    // world before it is destroyed.
    world.dynamics().addAction(vehicle.get());
    wheels.clear();
    // A value meant to differ from the real counter, so that the next syncWheels collects the
    // wheels afresh.
    wheelsMakeup = ~0u;
    return true;
}

void VehicleController::Native::detach() {
    if (listening) {
        world.removeListener(this);
        listening = false;
    }
    // Taken out of the world before the reset below; otherwise the world would go on updating a
    // deleted vehicle.
    if (vehicle) world.dynamics().removeAction(vehicle.get());
    vehicle.reset();
    raycaster.reset();
    wheels.clear();
    wheelsMakeup = ~0u;
    RigidBody* rb = owner.body();
    // The old chassis may already be gone, so it is touched only once the body is known to still
    // own that very object; the order of these tests matters. The body is then allowed to sleep
    // again.
    if (chassis && rb && rb->native() && rb->native()->rigid.get() == chassis && !rb->kinematic() &&
        chassis->getActivationState() == DISABLE_DEACTIVATION)
        chassis->forceActivationState(ACTIVE_TAG);
    chassis = nullptr;
}

// Brings Bullet's wheel list in line with the Wheel components, then copies placement and tuning
// every step, so changed values take effect without a rebuild.
void VehicleController::Native::syncWheels(float dt) {
    // Collecting the wheels walks the car's whole subtree; it is done again only when that
    // subtree's make-up changes (a wheel shown, hidden, added, enabled or moved under the car).
    unsigned makeup = owner.gameObject().makeupChanges();
    bool same = makeup == wheelsMakeup;
    if (!same) {
        found.clear();
        collectWheels(owner.gameObject(), found, true);
        wheelsMakeup = makeup;
        // The counter also moves for changes that have nothing to do with wheels. If the same
        // wheels come back in the same order, Bullet's entries stay, and with them their spin and
        // suspension state.
        same = found.size() == wheels.size();
        for (size_t i = 0; same && i < found.size(); ++i) same = found[i] == wheels[i].wheel;
    }
    btTransform frame = world.bodyFrameOf(*owner.body());
    btTransform frameInv = frame.inverse();
    Quat chassisRot = fromBt(frame.getRotation());

    if (!same) {
        // Both lists are emptied and refilled together, because index i must mean the same wheel
        // in each.
        vehicle->m_wheelInfo.clear();
        wheels.clear();
        for (Wheel* w : found) {
            WheelState s;
            s.wheel = w;
            GameObject& o = w->gameObject();
            if (!o.children().empty()) {
                s.visual = o.children().front();
                // The visual's rotation relative to the chassis, kept so that afterStep can add
                // steering and spin on top of how the model was mounted.
                s.visualRest = chassisRot.conjugate() * s.visual->transform().rotation();
            }
            wheels.push_back(s);
            // The zero connection point is a placeholder that the loop below replaces in this same
            // call. The suspension points down, and the axle lies along -x.
            vehicle->addWheel({0, 0, 0}, {0, -1, 0}, {-1, 0, 0}, w->suspensionRest, w->radius, tuning, w->steer);
        }
        vehicle->resetSuspension();
    }
    // Bullet stores the inverse mass, which is 0 for a body that forces cannot move; the
    // component's mass is used then, avoiding a division by zero.
    float mass = owner.body()->kinematic() || chassis->getInvMass() == 0 ? owner.body()->mass()
                                                                         : 1.0f / chassis->getInvMass();
    for (size_t i = 0; i < wheels.size(); ++i) {
        Wheel& w = *wheels[i].wheel;
        btWheelInfo& info = vehicle->getWheelInfo(static_cast<int>(i));
        // The wheel object marks the wheel's centre at rest; the suspension hangs from above it.
        btVector3 centre = frameInv * toBt(w.transform().position());
        // With a centre at height 0.3 and a rest length of 0.2 the spring hangs from 0.5, so at
        // rest length the wheel sits exactly where its object was placed.
        info.m_chassisConnectionPointCS = centre + btVector3(0, w.suspensionRest, 0);
        info.m_suspensionRestLength1 = w.suspensionRest;
        // Bullet takes the travel in centimetres: a rest length of 0.2 m allows 20.
        info.m_maxSuspensionTravelCm = w.suspensionRest * 100.0f;
        info.m_wheelsRadius = w.radius;
        info.m_suspensionStiffness = owner.suspensionStiffness;
        info.m_wheelsDampingRelaxation = owner.suspensionDamping;
        info.m_wheelsDampingCompression = owner.suspensionCompression;
        info.m_frictionSlip = owner.frictionSlip;
        info.m_rollInfluence = owner.rollInfluence;
        // Each wheel may push with up to twice the whole vehicle's weight, about 23,500 N for 1200
        // kg, so the limit grows with the mass.
        info.m_maxSuspensionForce = mass * kGravity * 2.0f;
        info.m_bIsFrontWheel = w.steer;
    }
    (void)dt;
}

// Returns degrees. For a car at 11.5 m/s the excess is 9, so the lock is 35 * 9 / (9 + 9) = 17.5;
// reversing at 1 m/s gives 35 * 0.75 = 26.25. A steerFadeSpeed of 0 turns the fade off.
float VehicleController::steerLock(float speed) const {
    // Full lock at parking pace; past it the lock eases off, so that a key held at speed turns
    // the car instead of spinning it, and reversing (which a player steers by the mirror) is gentler.
    constexpr float kFullLockUpTo = 2.5f;  // m/s
    float over = std::max(std::abs(speed) - kFullLockUpTo, 0.0f);
    float lock = maxSteerAngle * (steerFadeSpeed > 0 ? steerFadeSpeed / (steerFadeSpeed + over) : 1.0f);
    return speed < -0.1f ? lock * reverseSteer : lock;
}

// Turns the clamped inputs into per-wheel engine force, steering angle and brake impulse, then
// adds two corrections on the chassis for a car that should stand still.
void VehicleController::Native::drive(float dt) {
    VehicleController& v = owner;
    float steer = std::clamp(v.steerInput, -1.0f, 1.0f);
    float throttle = std::clamp(v.throttleInput, -1.0f, 1.0f);
    float brake = std::clamp(v.brakeInput, 0.0f, 1.0f);
    float handbrake = std::clamp(v.handbrakeInput, 0.0f, 1.0f);
    float speed = v.speed();
    float engine = throttle * v.motorForce;
    // The engine cuts out only when it pushes further past the limit, so throttle against the
    // motion still works. Reverse is limited to a third: 8.3 m/s for a maxSpeed of 25.
    if ((throttle > 0 && speed > v.maxSpeed) || (throttle < 0 && speed < -v.maxSpeed / 3.0f)) engine = 0;

    int grounded = v.wheelsOnGround();
    bool idle = std::abs(throttle) < 0.01f;
    // One wheel may hang in the air: three of four are enough. The test for more than zero stops a
    // one-wheeled vehicle from counting as standing while airborne.
    bool standing = grounded > 0 && grounded + 1 >= static_cast<int>(wheels.size());
    bool atRest = idle && std::abs(speed) < 0.3f && standing;
    // With the pedal off the car holds where it is once it is down to walking pace, on a slope
    // too: a player who lets go to look must not roll back into the row behind.
    bool holding = idle && brake < 0.01f && std::abs(speed) < v.holdSpeed && standing;
    // Brakes act as impulses per step in Bullet; the tuning speaks of forces.
    float brakeImpulse = brake * v.brakeForce * dt;
    if (idle && brake < 0.01f && !wheels.empty()) {
        // Rolling resistance and engine braking, as decelerations of the whole car shared by its wheels.
        float perWheel = v.body()->mass() / static_cast<float>(wheels.size());
        // For a 1200 kg car on four wheels this is 300 * (0.6 + 1.6) * dt each, which slows the
        // car by 2.2 m/s per second whatever its mass.
        brakeImpulse = perWheel * (v.rollingResistance + v.engineBraking) * dt;
    }
    // At least half the full brake, and a stronger pedal still wins.
    if (atRest || holding) brakeImpulse = std::max(brakeImpulse, v.brakeForce * dt * 0.5f);
    float lock = v.steerLock(speed) * kDegToRad;

    for (size_t i = 0; i < wheels.size(); ++i) {
        Wheel& w = *wheels[i].wheel;
        int k = static_cast<int>(i);
        // The force is not shared out: every driven wheel gets the full amount, so two driven
        // wheels push twice as hard as one.
        vehicle->applyEngineForce(w.drive ? engine : 0.0f, k);
        vehicle->setSteeringValue(w.steer ? steer * lock : 0.0f, k);
        float b = brakeImpulse;
        // Added to the foot brake, on the marked wheels only, at up to one and a half times the
        // full brake.
        if (w.handbrake) b += handbrake * v.brakeForce * dt * 1.5f;
        vehicle->setBrake(b, k);
    }
    if (holding && !owner.body()->kinematic()) {
        // The brakes stop the wheels only after gravity has moved the car each step: a slow creep
        // down any slope. What gravity pulls along the ground is taken off while the car holds.
        btVector3 up = chassisFrame().getBasis().getColumn(1);
        btVector3 g = chassis->getGravity();
        // Gravity without its part along the car's up axis is the pull down the slope, and the
        // opposite force cancels it: about 1.7 m/s² on 10 degrees. The load on the springs is
        // unchanged.
        chassis->applyCentralForce((up * g.dot(up) - g) * v.body()->mass());
    }
    if (atRest && !owner.body()->kinematic()) {
        // A raycast car creeps and shivers at a standstill: settle its ground-plane motion.
        btVector3 up = chassisFrame().getBasis().getColumn(1);
        btVector3 lin = chassis->getLinearVelocity();
        btVector3 vertical = up * lin.dot(up);
        // Halves the motion in the car's own ground plane at each step, and the turning about its
        // up axis below; vertical motion, pitch and roll are left to the suspension.
        chassis->setLinearVelocity(vertical + (lin - vertical) * 0.5f);
        btVector3 ang = chassis->getAngularVelocity();
        chassis->setAngularVelocity(ang - up * ang.dot(up) * 0.5f);
    }
}

// Height of the lowest tyre bottom in the vehicle's own axes, so it also holds for a car lying on
// its roof. The scale is multiplied back in because the radius is not scaled. Never above 0, even
// without wheels.
float VehicleController::Native::lowestWheelBottom() const {
    Transform& t = owner.transform();
    float lowest = 0;
    for (auto& w : wheels) {
        Vec3 local = t.inverseTransformPoint(w.wheel->transform().position());
        lowest = std::min(lowest, scale(local, t.lossyScale()).y - w.wheel->radius);
    }
    return lowest;
}

void VehicleController::Native::floatOnWater(float dt) {
    VehicleController& v = owner;
    // Forces do not move such a body, and the division below needs an inverse mass other than 0.
    if (owner.body()->kinematic() || chassis->getInvMass() == 0) return;
    float mass = 1.0f / chassis->getInvMass();
    btTransform frame = chassis->getWorldTransform();
    const btMatrix3x3& basis = frame.getBasis();
    btVector3 right = basis.getColumn(0), up = basis.getColumn(1), forward = basis.getColumn(2);
    float g = std::abs(Physics::gravity().y);
    float draft = std::max(v.floatDraft, 0.05f);
    int wet = 0;
    // Four floats at the corners of the hull's footprint, at the object's own height.
    btVector3 origin = toBt(owner.transform().position());
    for (int cx = -1; cx <= 1; cx += 2) {
        for (int cz = -1; cz <= 1; cz += 2) {
            btVector3 corner = origin + right * (cx * v.hullWidth * 0.5f) + forward * (cz * v.hullLength * 0.5f);
            float depth = v.waterLevel - corner.y();
            if (depth <= 0) continue;
            ++wet;
            // Bullet expects the offset from the body's own frame, which need not coincide with
            // the object's origin used for the corners.
            btVector3 rel = corner - frame.getOrigin();
            // Each corner carries a quarter of the weight when it is floatDraft deep, so a level
            // ship rests with its origin that far under water. Half the depth gives half the lift,
            // and the cap of 3 stops a deeply sunk hull from shooting up.
            float lift = mass * g * 0.25f * std::min(depth / draft, 3.0f);
            float damping = -mass * 0.25f * 2.0f * chassis->getVelocityInLocalPoint(rel).y();
            chassis->applyForce({0, lift + damping, 0}, rel);
        }
    }
    // With all four corners out of the water there is no thrust, drag or rudder.
    if (wet == 0) return;
    float steer = std::clamp(v.steerInput, -1.0f, 1.0f);
    float throttle = std::clamp(v.throttleInput, -1.0f, 1.0f);
    float brake = std::clamp(v.brakeInput, 0.0f, 1.0f);
    btVector3 lin = chassis->getLinearVelocity();
    float along = lin.dot(forward), across = lin.dot(right);
    float speed = along;
    float thrust = throttle * v.motorForce;
    if ((throttle > 0 && speed > v.maxSpeed) || (throttle < 0 && speed < -v.maxSpeed / 3.0f)) thrust = 0;
    btVector3 force = forward * thrust;
    // The keel resists sideways motion far more than forward motion.
    force -= forward * (along * mass * v.waterDrag * (1.0f + 3.0f * brake));
    // Six times the plain forward drag, against four times for a forward brake fully applied, so
    // the hull tends to follow its nose.
    force -= right * (across * mass * v.waterDrag * 6.0f);
    chassis->applyCentralForce(force);
    // The rudder needs way on the ship: no effect at standstill, half at 1.5 m/s, full from 3 m/s,
    // and reversed when going astern.
    float bite = std::clamp(along / 3.0f, -1.0f, 1.0f);
    // Water damps turning in proportion to the hull's own inertia: about two per second.
    btVector3 ang = chassis->getAngularVelocity();
    btVector3 inv = chassis->getInvInertiaDiagLocal();
    // An inverse inertia of 0 would mean no rotation at all; the mass stands in to keep the
    // division defined.
    float yawInertia = inv.y() > 0 ? 1.0f / inv.y() : mass;
    btVector3 torque = up * (steer * v.rudderTorque * bite - ang.dot(up) * yawInertia * 2.0f);
    chassis->applyTorque(torque);
    (void)dt;
}

// Runs after the physics step, when contacts and wheel rotation are current, and copies them out.
// Ships leave at once, having no vehicle.
void VehicleController::Native::afterStep(float dt) {
    if (!vehicle || !chassis) return;
    // A contact resolved hard (an opponent's push, a leg freed from a parked car) may fling the
    // car upwards; no slope or stand-up lifts it faster than this.
    constexpr float kMaxRise = 3.0f;  // m/s
    btVector3 lin = chassis->getLinearVelocity();
    if (lin.y() > kMaxRise && !owner.body()->kinematic()) chassis->setLinearVelocity({lin.x(), kMaxRise, lin.z()});
    Quat chassisRot = fromBt(chassisFrame().getRotation());
    for (size_t i = 0; i < wheels.size() && static_cast<int>(i) < vehicle->getNumWheels(); ++i) {
        const btWheelInfo& info = vehicle->getWheelInfo(static_cast<int>(i));
        Wheel& w = *wheels[i].wheel;
        w.grounded = info.m_raycastInfo.m_isInContact;
        // fmod keeps the sign, so a wheel turning backwards gives -30, which the next line makes
        // 330; the result stays within one turn.
        w.spinDegrees = std::fmod(info.m_rotation * kRadToDeg, 360.0f);
        if (w.spinDegrees < 0) w.spinDegrees += 360.0f;
        w.steerDegrees = info.m_steering * kRadToDeg;
        if (GameObject* visual = wheels[i].visual) {
            // Read from right to left: the wheel spins about its axle first and is steered
            // afterwards, so the axle turns with the steering. The mounting rotation applies
            // before both and the chassis rotation after them.
            Quat turn = Quat::angleAxis(w.steerDegrees, {0, 1, 0}) * Quat::angleAxis(w.spinDegrees, {1, 0, 0});
            visual->transform().setRotation(chassisRot * turn * wheels[i].visualRest);
        }
    }
    (void)dt;
}

}  // namespace straddle
