// Registration of the renderer's data components; the window's renderer reads them.
#include "platform/render.h"

#include <algorithm>

#include "platform/object.h"

namespace straddle {

STRADDLE_REGISTER(Camera) {
    type.field("fieldOfView", &Camera::fieldOfView);
    type.field("nearClip", &Camera::nearClip);
    type.field("farClip", &Camera::farClip);
    type.field("clearColor", &Camera::clearColor);
    type.field("depth", &Camera::depth);
}

STRADDLE_REGISTER(MeshRenderer) {
    type.field("mesh", &MeshRenderer::mesh);
    type.field("model", &MeshRenderer::model);
    type.field("node", &MeshRenderer::node);
    type.field("surface", &MeshRenderer::surface);
    type.field("size", &MeshRenderer::size);
    type.field("offset", &MeshRenderer::offset);
    type.field("rotation", &MeshRenderer::rotation);
    type.field("color", &MeshRenderer::color);
    type.field("texture", &MeshRenderer::texture);
    type.field("textureScale", &MeshRenderer::textureScale);
    type.field("shininess", &MeshRenderer::shininess);
    type.field("castShadows", &MeshRenderer::castShadows);
}

STRADDLE_REGISTER(Telescope) {
    type.field("foot", &Telescope::foot);
    type.field("top", &Telescope::top);
    type.field("stageLength", &Telescope::stageLength);
}

// Spreads the child objects evenly between the top mount and the foot, measured again each frame.
// As a late update it runs after the frame's ordinary updates, so it sees where they left the
// foot.
void Telescope::onLateUpdate() {
    const auto& stages = gameObject().children();
    if (!foot || stages.empty()) return;
    // The reach from the top mount down to the foot, in the ram's own axes (it hangs straight).
    Vec3 local = gameObject().transform().inverseTransformPoint(foot->transform().position());
    // A foot nearer than one stage, or above the mount, counts as one stage length away: the
    // spread is then 0 and the stages sit together at the top.
    float reach = std::max(top - local.y, stageLength);
    // With top 0, the foot at -8, a stage length of 2 and three stages, the spread is (8 - 2) / 3
    // = 2. The stages go to -2, -4 and -6, the last one a stage length above the foot. The early
    // return rules out a division by zero.
    float spread = (reach - stageLength) / static_cast<float>(stages.size());
    for (size_t i = 0; i < stages.size(); ++i) {
        float drop = spread * static_cast<float>(i + 1);
        // The whole local position is written, so any sideways offset of a stage is lost.
        stages[i]->transform().setLocalPosition({0, top - drop, 0});
    }
}

STRADDLE_REGISTER(Light) {
    type.field("color", &Light::color);
    type.field("intensity", &Light::intensity);
    type.field("ambient", &Light::ambient);
}

STRADDLE_REGISTER(Backdrop) {
    type.field("skyline", &Backdrop::skyline);
    type.field("sky", &Backdrop::sky);
    type.field("silhouette", &Backdrop::silhouette);
    type.field("ground", &Backdrop::ground);
    type.field("grade", &Backdrop::grade);
    type.field("clouds", &Backdrop::clouds);
}

STRADDLE_REGISTER(SpriteRenderer) {
    type.field("image", &SpriteRenderer::image);
    type.field("color", &SpriteRenderer::color);
    type.field("size", &SpriteRenderer::size);
}

}  // namespace straddle
