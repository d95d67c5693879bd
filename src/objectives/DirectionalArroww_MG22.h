#pragma once
// The guidance arrow: keeps facing the target the checkpoint route gives it.

#include <optional>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class DirectionalArroww_MG22 : public Component {
    STRADDLE_COMPONENT(DirectionalArroww_MG22)
    /// The object that turns; its own, taken before the first frame.
    GameObject* mySelf = nullptr;
    /// What it faces; written by the route. Nothing turns while it is unset.
    GameObject* target = nullptr;

    void onStart() override;
    void onUpdate() override;

private:
    /// What the last turn was computed from, bit for bit: the arrow's place, the target's
    /// place, its parent's rotation, and the rotation the turn gave. While they all stay,
    /// turning again gives the same rotation. (The arrow is put back on its mount every frame,
    /// so a count of transform changes would not tell.)
    struct Aim {
        Vec3 from{}, to{};
        Quat parentRotation{}, turned{};
    };
    std::optional<Aim> lastAim_;

    Quat parentRotation() const;
    bool aimedAlready(Vec3 from, Vec3 to) const;
};

}  // namespace straddle
