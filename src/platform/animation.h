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
        return true;
    }
    static FieldValue write(const Keyframe& k) {
        FieldValue v;
        v.kind = FieldValue::Kind::Object;
        v.members = {{"time", FieldTraits<float>::write(k.time)},
                     {"position", FieldTraits<Vec3>::write(k.position)},
                     {"rotation", FieldTraits<Vec3>::write(k.rotation)}};
        return v;
    }
};

/// Plays its keyframes on its own object while enabled; enabling starts from the beginning.
class Animator : public Component {
    STRADDLE_COMPONENT(Animator)
    std::vector<Keyframe> keys;  ///< in time order
    bool loop = false;
    float speed = 1.0f;
    float time = 0;  ///< seconds into the clip
    bool finished() const;
    void onEnable() override;
    void onUpdate() override;
};

/// Moves its object's local position from `from` to `to` over `duration` seconds once enabled.
class PositionTween : public Component {
    STRADDLE_COMPONENT(PositionTween)
    Vec3 from{}, to{};
    float duration = 1.0f;
    float delay = 0;
    bool loop = false;
    bool pingPong = false;
    float elapsed = 0;
    void onEnable() override;
    void onUpdate() override;
};

}  // namespace straddle
