#pragma once
// Components and their call-ins. Every behaviour of the game and every engine component derives
// from Component and is registered under its type name (see registry.h).
//
// Call-in order within one frame: input; physics steps (onPhysicsStep, simulation, contacts);
// onStart of newly enabled components; onUpdate; timed sequences and delayed calls that fall due;
// onLateUpdate; render; a requested scene load happens at the end of the frame.

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/sequence.h"

namespace straddle {

class GameObject;
class Transform;
class Collider;
class RigidBody;
struct TypeInfo;

/// A collision contact as one side sees it.
struct Collision {
    GameObject* other = nullptr;        ///< the other body's object; never null
    RigidBody* otherBody = nullptr;     ///< may be null for static level geometry
    Collider* otherCollider = nullptr;  ///< the other side's collider that touched
    Vec3 point{};                       ///< a contact point in world space
    Vec3 normal{};                      ///< contact normal pointing towards this side
    float relativeSpeed = 0;            ///< closing speed in m/s when the pair met
};

/// Thrown by game code when a scene reference it relies on is missing. The engine catches it
/// around every call-in, logs an error naming the component, and goes on with the next call-in.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Returns *p, or throws SceneError naming `what` when p is null.
template <class T> T& need(T* p, const char* what) {
    if (!p) throw SceneError(std::string("missing ") + what);
    return *p;
}

class Component {
public:
    virtual ~Component();

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    /// The registered type name ("ElevatorScript_A22", "RigidBody").
    std::string_view typeName() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    /// Enabling calls onEnable (and later onStart once); disabling calls onDisable.
    void setEnabled(bool enabled);
    void enable() { setEnabled(true); }
    void disable() { setEnabled(false); }
    /// Enabled and on an object that is active in the hierarchy. Defined in platform/object.h
    /// (inline: the frame loop asks it of every started component, every frame).
    inline bool isActiveAndEnabled() const;

    /// Starts a timed sequence under a name (names are for diagnostics; several may share one).
    void startSequence(std::string_view name, Sequence sequence);
    /// Ends every timed sequence started on this component.
    void stopAllSequences();
    /// Calls the registered no-argument operation `operation` on this component after `seconds`
    /// of game time. Keeps running while the object is hidden; ends with the scene.
    void invokeLater(std::string_view operation, double seconds);
    /// Timed sequences and delayed calls of this component still waiting.
    int pendingCount() const { return pending_; }

    // Call-ins; each is optional. Physics steps and contacts reach only started components.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onPhysicsStep() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

    // Engine-side state, not for game code.
    struct EngineState {
        bool created = false;
        bool started = false;
        bool enableNotified = false;  ///< onEnable was the last of onEnable/onDisable called
    };
    EngineState& engineState() { return state_; }
    void bind(GameObject* object, const TypeInfo* type) { object_ = object; type_ = type; }
    void setEnabledSilently(bool enabled);
    void adjustPending(int delta) { pending_ += delta; }
    SequenceRecord*& sequenceList() { return sequences_; }

private:
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    EngineState state_;
    int pending_ = 0;
    SequenceRecord* sequences_ = nullptr;  ///< this component's running timed sequences
};

}  // namespace straddle
