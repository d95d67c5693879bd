/*
 * Turns the arrow towards its target each frame, but skips the turn when nothing it depends on has
 * changed. The inputs and result of the last turn are kept in lastAim_, which is empty at first,
 * so the first frame with a target turns.
 */
#include "objectives/DirectionalArroww_MG22.h"

#include <cstring>

namespace straddle {

STRADDLE_REGISTER(DirectionalArroww_MG22) {
    type.field("mySelf", &DirectionalArroww_MG22::mySelf);
    type.field("target", &DirectionalArroww_MG22::target);
}

namespace {
/// Bit for bit: -0 and 0 may turn differently, and a NaN never matches itself.
template <class T> bool sameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
}  // namespace

void DirectionalArroww_MG22::onStart() { mySelf = &gameObject(); }

Quat DirectionalArroww_MG22::parentRotation() const {
    const GameObject* parent = mySelf->parent();
    return parent ? parent->transform().rotation() : Quat{};
}

bool DirectionalArroww_MG22::aimedAlready(Vec3 from, Vec3 to) const {
    return lastAim_ && sameBits(lastAim_->from, from) && sameBits(lastAim_->to, to) &&
           sameBits(lastAim_->turned, mySelf->transform().localRotation()) &&
           sameBits(lastAim_->parentRotation, parentRotation());
}

void DirectionalArroww_MG22::onUpdate() {
    if (!mySelf || !target) return;
    Transform& arrow = mySelf->transform();
    Vec3 from = arrow.position(), to = target->transform().position();
    if (aimedAlready(from, to)) return;
    arrow.lookAt(to);
    // Stored after lookAt, since the last member is the rotation that call produced; the order
    // follows the members of Aim.
    lastAim_ = Aim{from, to, parentRotation(), arrow.localRotation()};
}

}  // namespace straddle
