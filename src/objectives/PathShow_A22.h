#pragma once
// A designer's aid: the path through this object's children, as line segments. Nothing in play
// draws it; a scene view or a debug overlay may.

#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class PathShow_A22 : public Component {
    STRADDLE_COMPONENT(PathShow_A22)
    /// Every object below this one, this one first; refilled by each drawing.
    std::vector<GameObject*> AllPaths;

    /// Refills AllPaths and returns the segments joining consecutive path points. The parent
    /// itself is not joined to the first point.
    std::vector<std::pair<Vec3, Vec3>> drawPath();
};

}  // namespace straddle
