#include "engine/physics/nearby_statics.h"

namespace straddle {

namespace {

// How far the box reaches past the ray on each side (m): a camera behind a car at speed moves
// about a third of a metre a frame, so the objects are gathered again every ten frames or so.
constexpr btScalar kReach = 4;

}  // namespace

void NearbyStatics::gatherAround(const btVector3& from, const btVector3& to, unsigned generation) {
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    const btVector3 reach(kReach, kReach, kReach), inside(kInside, kInside, kInside);
    boxMin_ = low - reach;
    boxMax_ = high + reach;
    innerMin_ = boxMin_ + inside;
    innerMax_ = boxMax_ - inside;
    generation_ = generation;
    gathered_ = true;
    objects_.clear();
}

void NearbyStatics::offer(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    // The object's own box: its shape lies inside, whatever box its tree leaf has.
    if (TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, boxMin_, boxMax_)) objects_.push_back(&object);
}

}  // namespace straddle
