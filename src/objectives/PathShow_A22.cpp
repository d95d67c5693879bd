/*
 * Flattens an object's hierarchy depth first and joins consecutive descendants into line segments.
 */
#include "objectives/PathShow_A22.h"

namespace straddle {

STRADDLE_REGISTER(PathShow_A22) {
    type.field("AllPaths", &PathShow_A22::AllPaths);
}

namespace {
void collect(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (GameObject* child : o.children()) collect(*child, out);
}
}  // namespace

std::vector<std::pair<Vec3, Vec3>> PathShow_A22::drawPath() {
    AllPaths.clear();
    collect(gameObject(), AllPaths);
    std::vector<std::pair<Vec3, Vec3>> lines;
    // Starting at 2 leaves out the parent at index 0: parent, A, B, C gives A-B and B-C, and a
    // single child gives nothing.
    for (size_t k = 2; k < AllPaths.size(); ++k)
        if (AllPaths[k] != &gameObject())
            lines.emplace_back(AllPaths[k - 1]->transform().position(), AllPaths[k]->transform().position());
    return lines;
}

}  // namespace straddle
