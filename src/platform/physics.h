#pragma once
// Rigid bodies, colliders, contacts and ray casts. A body's shape is the compound of the enabled
// colliders on its object and on descendants without a body of their own; colliders on objects
// without any body above them are static level geometry.

#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace straddle {

/// Constraint bits of a rigid body.
enum Constraint : int {
    kFreezeNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezeAll = 126,
};

class RigidBody : public Component {
    STRADDLE_COMPONENT(RigidBody)
    ~RigidBody() override;

    /// kg; tuned in scene and prefab files.
    float mass() const { return mass_; }
    void setMass(float kg);
    /// Linear damping per second (0 none).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Centre of mass in the object's own axes.
    Vec3 centerOfMass{};

    /// A kinematic body holds still unless code moves it; it still pushes others.
    bool kinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    /// Constraint mask (see Constraint); 126 freezes every axis, 0 releases.
    int constraints() const { return constraints_; }
    void setConstraints(int mask);

    Vec3 velocity() const;
    void setVelocity(Vec3 metresPerSecond);
    Vec3 angularVelocity() const;  ///< radians per second
    void setAngularVelocity(Vec3 radiansPerSecond);
    /// Force in newtons at the centre of mass for the next physics step.
    void addForce(Vec3 newtons);
    /// Places the body (and its object) in world space at rest.
    void teleport(Vec3 position, Quat rotation);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    /// True once a scene file or code has set the mass (the vehicle kit's tuning leaves it then).
    bool massSet() const { return massSet_; }

    struct Native;
    Native* native() const { return native_; }
    void setNative(Native* n) { native_ = n; }

private:
    float mass_ = 1.0f;
    bool massSet_ = false;
    bool kinematic_ = false;
    int constraints_ = 0;
    Native* native_ = nullptr;
};

class Collider : public Component {
public:
    static constexpr const char* kTypeName = "Collider";
    ~Collider() override;
    /// A trigger-only collider reports overlaps and never pushes.
    bool trigger() const { return trigger_; }
    void setTrigger(bool trigger);
    /// Offset of the shape's centre in the object's own axes.
    Vec3 center{};
    /// Whether a vehicle's wheels may stand on it. Off for a fence or a parked car: a wheel
    /// raised beside one must not climb onto its top, and a car must not end up resting there.
    bool wheelSurface = true;
    /// The body this collider belongs to; null for static geometry.
    RigidBody* attachedBody() const;

    void onEnable() override;
    void onDisable() override;
    void onCreate() override;

    /// Call after changing a field that alters the shape (size, radius, center ...) from code.
    void shapeChanged();

    struct Native;
    Native* native() const { return native_; }
    void setNative(Native* n) { native_ = n; }

private:
    bool trigger_ = false;
    Native* native_ = nullptr;
};

class BoxCollider : public Collider {
    STRADDLE_COMPONENT(BoxCollider)
    Vec3 size{1, 1, 1};  ///< metres, before the object's scale
};

class SphereCollider : public Collider {
    STRADDLE_COMPONENT(SphereCollider)
    float radius = 0.5f;
};

/// A capsule along one of the object's axes: 0 = x, 1 = y, 2 = z.
class CapsuleCollider : public Collider {
    STRADDLE_COMPONENT(CapsuleCollider)
    float radius = 0.5f;
    float height = 2.0f;  ///< end to end, caps included
    int direction = 1;
};

/// Static level geometry from a primitive mesh ("plane", "ramp", ...) or a mesh asset.
class MeshCollider : public Collider {
    STRADDLE_COMPONENT(MeshCollider)
    std::string mesh = "plane";
    Vec3 size{1, 1, 1};
};

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
};

namespace Physics {
/// First collider (trigger-only ones skipped) hit by the ray within `reach` metres.
bool raycast(Vec3 origin, Vec3 direction, float reach, RaycastHit& hit);
/// How far from `from` towards `to` a viewer can go and still stand `gap` metres in front of
/// the first solid thing on the way; colliders within `lookThrough`'s hierarchy are seen
/// through (a camera looking past its own vehicle). The full distance when nothing is hit.
float clearDistance(Vec3 from, Vec3 to, const GameObject* lookThrough, float gap);
/// Solid colliders (trigger-only ones skipped) that a sphere of `radius` at `centre` overlaps.
std::vector<Collider*> solidsAt(Vec3 centre, float radius);
Vec3 gravity();
void setGravity(Vec3 metresPerSecondSquared);
}  // namespace Physics

}  // namespace straddle
