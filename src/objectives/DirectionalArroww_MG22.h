#pragma once
// The guidance arrow: keeps facing the target the checkpoint route gives it.

#include "platform/component.h"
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
    /// What the last turn was computed from: while neither transform has changed since (a
    /// parent's move counts too), turning again would give the same rotation.
    const GameObject* turned_ = nullptr;
    const GameObject* facing_ = nullptr;
    unsigned turnedChanges_ = 0, facingChanges_ = 0;

    bool aimedAlready() const;
};

}  // namespace straddle
