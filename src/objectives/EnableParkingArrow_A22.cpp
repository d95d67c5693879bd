/*
 * Moves a child object to and fro between two local positions recorded at start. Each frame takes
 * one step towards nextPos, and on coming near it swaps nextPos for the other end.
 */
#include "objectives/EnableParkingArrow_A22.h"

#include <algorithm>

#include "platform/engine.h"

namespace straddle {

namespace {
constexpr float kTurnDistance = 0.1f;      // this close to an end, head for the other one
constexpr float kSameSpotSquared = 1e-10f;  // the engine's vector equality
}  // namespace

STRADDLE_REGISTER(EnableParkingArrow_A22) {
    type.field("childTransform", &EnableParkingArrow_A22::childTransform);
    type.field("transformB", &EnableParkingArrow_A22::transformB);
    type.field("sspeed", &EnableParkingArrow_A22::sspeed);
    type.field("posA", &EnableParkingArrow_A22::posA);
    type.field("posB", &EnableParkingArrow_A22::posB);
    type.field("nextPos", &EnableParkingArrow_A22::nextPos);
}

Vec3 EnableParkingArrow_A22::moveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 gap = to - from;
    float d = gap.length();
    // The zero test matters for a negative maxStep, where the first test fails and the division
    // below would be by 0. A gap of 4 with a step of 1 moves a quarter of the way.
    if (d <= maxStep || d == 0) return to;
    return from + gap * (maxStep / d);
}

void EnableParkingArrow_A22::onStart() {
    // Both ends are local positions, so they describe one line only if the two objects share a
    // parent.
    posA = need(childTransform, "childTransform").transform().localPosition();
    posB = need(transformB, "transformB").transform().localPosition();
    nextPos = posB;
}

void EnableParkingArrow_A22::onUpdate() {
    if (!childTransform) return;  // reported before the first frame
    Transform& moving = childTransform->transform();
    // A negative speed counts as 0, so the arrow stands still instead of backing away.
    Vec3 now = moveTowards(moving.localPosition(), nextPos, std::max(0.0f, sspeed) * Time::delta());
    moving.setLocalPosition(now);
    if (distance(now, nextPos) <= kTurnDistance) {
        // Heading for posA means posB is next, otherwise posA. The threshold is a squared length,
        // so 1e-10 means within 0.00001 units.
        Vec3 d = nextPos - posA;
        nextPos = dot(d, d) < kSameSpotSquared ? posB : posA;
    }
}

}  // namespace straddle
