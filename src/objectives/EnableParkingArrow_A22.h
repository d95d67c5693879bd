#pragma once
// Bobs an arrow above a bay: moves a child object back and forth between where it starts and
// where a marker object sits, at a steady speed in local coordinates.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class EnableParkingArrow_A22 : public Component {
    STRADDLE_COMPONENT(EnableParkingArrow_A22)
    /// The object that moves.
    GameObject* childTransform = nullptr;
    /// Its local position at start is the far end.
    GameObject* transformB = nullptr;
    /// Local units per second.
    float sspeed = 0;
    Vec3 posA{}, posB{}, nextPos{};

    void onStart() override;
    void onUpdate() override;

    /// From `from` straight towards `to` by at most `maxStep`, never past it.
    static Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep);
};

}  // namespace straddle
