// Registration of the renderer's data components; the window's renderer reads them.
#include "platform/render.h"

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
    type.field("size", &MeshRenderer::size);
    type.field("offset", &MeshRenderer::offset);
    type.field("rotation", &MeshRenderer::rotation);
    type.field("color", &MeshRenderer::color);
    type.field("texture", &MeshRenderer::texture);
    type.field("shininess", &MeshRenderer::shininess);
    type.field("castShadows", &MeshRenderer::castShadows);
}

STRADDLE_REGISTER(Light) {
    type.field("color", &Light::color);
    type.field("intensity", &Light::intensity);
    type.field("ambient", &Light::ambient);
}

STRADDLE_REGISTER(SpriteRenderer) {
    type.field("image", &SpriteRenderer::image);
    type.field("color", &SpriteRenderer::color);
    type.field("size", &SpriteRenderer::size);
}

}  // namespace straddle
