#pragma once
// Keyframed motion on game time: an animator plays while enabled, a position tween moves its
// object from one point to another.

#include <vector>

#include "platform/component.h"
#include "platform/field.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace straddle {

struct Keyframe {
    float time = 0;       ///< seconds from the start of the clip
    Vec3 position{};      ///< local position
    Vec3 rotation{};      ///< local Euler angles, degrees
    /// A scene key may leave out either; a channel is driven only by the keys that carry it.
    bool hasPosition = true;
    bool hasRotation = true;
};

template <> struct FieldTraits<Keyframe> {
    static bool read(const FieldValue& v, FieldContext& c, Keyframe& k) {
        if (v.kind != FieldValue::Kind::Object) return false;
        const FieldValue* t = v.member("time");
        const FieldValue* p = v.member("position");
        const FieldValue* r = v.member("rotation");
        if (!t || !FieldTraits<float>::read(*t, c, k.time)) return false;
        if (p && !FieldTraits<Vec3>::read(*p, c, k.position)) return false;
        if (r && !FieldTraits<Vec3>::read(*r, c, k.rotation)) return false;
        k.hasPosition = p != nullptr;
        k.hasRotation = r != nullptr;
        return true;
    }
    static FieldValue write(const Keyframe& k) {
        FieldValue v;
        v.kind = FieldValue::Kind::Object;
        v.members = {{"time", FieldTraits<float>::write(k.time)}};
        if (k.hasPosition) v.members.push_back({"position", FieldTraits<Vec3>::write(k.position)});
        if (k.hasRotation) v.members.push_back({"rotation", FieldTraits<Vec3>::write(k.rotation)});
        return v;
    }
};

/// Plays its keyframes on its own object while enabled; enabling starts from the beginning.
/// Between two keys position and Euler angles are interpolated linearly, so a key pair of
/// 0 and 720 degrees turns twice. Before the first key the first one holds, after the last the
/// last one (or, looping, the clip starts again). The clip runs on game time: a time scale of 0
/// holds it where it is.
class Animator : public Component {
    STRADDLE_COMPONENT(Animator)
    std::vector<Keyframe> keys;  ///< in time order
    bool loop = false;
    float speed = 1.0f;
    float time = 0;  ///< seconds into the clip
    /// Which parts of the transform the clip may drive. A part that no key carries is left
    /// where the scene placed it either way.
    bool animatePosition = true;
    bool animateRotation = true;

    /// Time of the last key (0 without keys).
    float length() const;
    /// A clip that plays once and has reached its end.
    bool finished() const;
    /// The clip's local position and Euler angles at `t` seconds (the object's own values for a
    /// part that no key carries).
    Vec3 positionAt(float t) const;
    Vec3 rotationAt(float t) const;
    /// Puts the object where the clip is at `time`.
    void apply();

    void onEnable() override;
    void onUpdate() override;
};

/// Moves its object's local position from `from` to `to` over `duration` seconds once enabled,
/// after `delay` seconds at `from`. `loop` starts over at `from`; `pingPong` comes back to
/// `from` over another `duration` (for ever with `loop`, once without). Enabling starts again
/// from `from`. Game time, like the animator.
class PositionTween : public Component {
    STRADDLE_COMPONENT(PositionTween)
    Vec3 from{}, to{};
    float duration = 1.0f;
    float delay = 0;
    bool loop = false;
    bool pingPong = false;
    float elapsed = 0;  ///< seconds since enabled, the delay included

    /// The local position `seconds` after enabling.
    Vec3 positionAt(float seconds) const;
    /// A tween that does not loop and has arrived.
    bool finished() const;

    void onEnable() override;
    void onUpdate() override;
};

}  // namespace straddle
