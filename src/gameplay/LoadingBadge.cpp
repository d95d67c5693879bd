/*
 * Works out on enable and in each late update whether the strip should show, and switches it when
 * that differs.
 */
#include "gameplay/LoadingBadge.h"

namespace straddle {

STRADDLE_REGISTER(LoadingBadge) {
    type.field("strip", &LoadingBadge::strip);
    type.field("shownWith", &LoadingBadge::shownWith);
    type.field("hiddenWith", &LoadingBadge::hiddenWith);
}

bool LoadingBadge::wanted() const {
    if (!shownWith || !shownWith->activeInHierarchy()) return false;
    for (GameObject* cover : hiddenWith)
        if (cover && cover->activeInHierarchy()) return false;
    return true;
}

void LoadingBadge::onEnable() { apply(); }

void LoadingBadge::onLateUpdate() { apply(); }

void LoadingBadge::apply() {
    // Tests the strip's own flag, so setActive is called only on a change.
    if (strip && strip->activeSelf() != wanted()) strip->setActive(wanted());
}

}  // namespace straddle
