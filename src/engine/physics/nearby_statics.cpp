#include "engine/physics/nearby_statics.h"

namespace straddle {

namespace {

// How far the box reaches past the ray on each side (m): a camera behind a car at speed moves
// about a third of a metre a frame, so the objects are gathered again every ten frames or so.
constexpr btScalar kReach = 4;
// How far inside the box a ray must keep (m): far more than any rounding of a test against a
// box, so an object outside the box can never be hit.
constexpr btScalar kInside = 0.1f;

}  // namespace

bool NearbyStatics::covers(const btVector3& from, const btVector3& to, unsigned generation) const {
    if (!gathered_ || generation != generation_) return false;
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    for (int i = 0; i < 3; ++i)
        if (low[i] - kInside < boxMin_[i] || high[i] + kInside > boxMax_[i]) return false;
    return true;
}

void NearbyStatics::gatherAround(const btVector3& from, const btVector3& to, unsigned generation) {
    boxMin_ = from;
    boxMax_ = from;
    boxMin_.setMin(to);
    boxMax_.setMax(to);
    boxMin_ -= btVector3(kReach, kReach, kReach);
    boxMax_ += btVector3(kReach, kReach, kReach);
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
