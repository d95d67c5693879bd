/*
 * Draws a scene into an off-screen colour and depth target, then filters or stretches it onto the
 * default framebuffer with a single triangle. A frame goes in a fixed order: target() makes or
 * reuses the framebuffer, the caller binds it and draws the scene, and resolve() samples the
 * colour texture. resolve() compares the screen with the size target() last stored, so it relies
 * on that call having come first. The shader programs live as long as the object, while the target
 * is replaced whenever the frame size changes. A GL context must be current for construction, use
 * and destruction.
 */
#include "engine/render/antialias.h"

#include <string>

namespace straddle::render {

namespace {

// Makes its corners from gl_VertexID, so no vertex buffer is needed. IDs 0, 1 and 2 give p =
// (0,0), (2,0) and (0,2), which land at (-1,-1), (3,-1) and (-1,3): one triangle larger than the
// screen, with vUv running 0 to 1 over the visible part and no diagonal seam.
const char* kVs = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Edges are found on luma; along an edge the pixel is blended with its neighbours across it,
// more where the contrast is high. Nine taps: cheap enough for a software rasteriser.
const char* kFs = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
layout(location = 0) out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    // The pixel and its four diagonal neighbours sit on texel centres: fetched, not filtered.
    ivec2 at = ivec2(gl_FragCoord.xy), last = textureSize(uScene, 0) - 1;
    vec3 m = texelFetch(uScene, at, 0).rgb;
    vec3 nw = texelFetch(uScene, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).rgb;
    vec3 ne = texelFetch(uScene, clamp(at + ivec2(1, -1), ivec2(0), last), 0).rgb;
    vec3 sw = texelFetch(uScene, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).rgb;
    vec3 se = texelFetch(uScene, clamp(at + ivec2(1, 1), ivec2(0), last), 0).rgb;
    float lm = luma(m), lnw = luma(nw), lne = luma(ne), lsw = luma(sw), lse = luma(se);
    float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
    if (hi - lo < max(0.0312, hi * 0.125)) { fragColor = vec4(m, 1.0); return; }
    vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uScene, vUv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(uScene, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
    float lb = luma(b);
    fragColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
)";

// The light tier's pass: five fetched taps and no filtered ones. Where the pixel differs from
// its cross of neighbours it is blended towards the one across the edge, as much as the
// contrast says; long shallow edges get a little less smoothing than from the full pass.
const char* kLightFs = R"(
uniform sampler2D uScene;
layout(location = 0) out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy), last = textureSize(uScene, 0) - 1;
    vec3 m = texelFetch(uScene, at, 0).rgb;
    vec3 n = texelFetch(uScene, clamp(at + ivec2(0, 1), ivec2(0), last), 0).rgb;
    vec3 s = texelFetch(uScene, clamp(at + ivec2(0, -1), ivec2(0), last), 0).rgb;
    vec3 e = texelFetch(uScene, clamp(at + ivec2(1, 0), ivec2(0), last), 0).rgb;
    vec3 w = texelFetch(uScene, clamp(at + ivec2(-1, 0), ivec2(0), last), 0).rgb;
    float lm = luma(m), ln = luma(n), ls = luma(s), le = luma(e), lw = luma(w);
    float lo = min(lm, min(min(ln, ls), min(le, lw)));
    float hi = max(lm, max(max(ln, ls), max(le, lw)));
    float range = hi - lo;
    // An edge that runs across (north and south differ most) is blended up or down, else sideways.
    bool across = abs(ln + ls - 2.0 * lm) >= abs(le + lw - 2.0 * lm);
    vec3 a = across ? n : e, b = across ? s : w;
    float la = across ? ln : le, lb = across ? ls : lw;
    vec3 other = abs(la - lm) >= abs(lb - lm) ? a : b;
    float blend = clamp(abs((ln + ls + le + lw) * 0.25 - lm) / max(range, 1e-4), 0.0, 1.0);
    blend = blend * blend * (3.0 - 2.0 * blend);
    float amount = range < max(0.0312, hi * 0.125) ? 0.0 : blend * blend * 0.5;
    fragColor = vec4(mix(m, other, amount), 1.0);
}
)";

// vUv spans the whole texture whatever its size, so linear sampling does the scaling. Alpha is
// forced to 1, as in the other passes.
const char* kUpsampleFs = R"(
in vec2 vUv;
uniform sampler2D uScene;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

}  // namespace

Antialias::Antialias() {
    std::string error;
    program_ = buildProgram(kVs, kFs, error);
    // The light and upsample programs are built only once the full one exists, since ready() looks
    // at that one alone. If either fails its name stays 0 and resolve() does not choose it.
    if (program_) lightProgram_ = buildProgram(kVs, kLightFs, error);
    // The vertex array holds no attributes, but a core profile refuses to draw without one bound.
    if (program_) glGenVertexArrays(1, &vao_);
    if (program_) sceneAt_ = glGetUniformLocation(program_, "uScene"), texelAt_ = glGetUniformLocation(program_, "uTexel");
    if (lightProgram_) lightSceneAt_ = glGetUniformLocation(lightProgram_, "uScene");
    if (program_) upsampleProgram_ = buildProgram(kVs, kUpsampleFs, error);
    if (upsampleProgram_) upsampleSceneAt_ = glGetUniformLocation(upsampleProgram_, "uScene");
}

Antialias::~Antialias() {
    release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    if (lightProgram_) glDeleteProgram(lightProgram_);
    if (upsampleProgram_) glDeleteProgram(upsampleProgram_);
}

// Zeroing the names and the size makes a second call harmless and forces target() to build afresh.
void Antialias::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

GLuint Antialias::target(int width, int height) {
    // On this path nothing gets bound, so the caller has to bind the returned framebuffer itself.
    if (fbo_ && width == width_ && height == height_) return fbo_;
    release();
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // The null pointer only reserves storage; the contents are undefined until the scene is
    // cleared or drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete. Linear filtering also serves the taps that fall between texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Taps that reach past the border repeat the edge texel instead of bringing in the opposite
    // side of the picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Depth is needed only while the scene is drawn and is never sampled, so a renderbuffer is
    // enough.
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The 0 returned on failure is also the name of the default framebuffer, so binding it draws
    // to the screen.
    if (!complete) {
        release();
        return 0;
    }
    // The size is recorded only for a complete target, which keeps the reuse test above from
    // matching a failed one.
    width_ = width;
    height_ = height;
    return fbo_;
}

void Antialias::resolve(int width, int height, DrawCounter& counter, Quality quality) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // The triangle must overwrite every pixel whatever the scene left switched on. These states
    // are not restored, so later drawing has to enable what it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // The anti-aliasing shaders fetch the texel at gl_FragCoord, which assumes one texel per
    // screen pixel. A 960x540 scene on a 1920x1080 screen breaks that, so stretching takes
    // precedence over the quality tier.
    bool stretched = (width != width_ || height != height_) && upsampleProgram_;
    bool light = !stretched && quality == Quality::Light && lightProgram_;
    glUseProgram(stretched ? upsampleProgram_ : light ? lightProgram_ : program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    // The location must belong to the program chosen above, so both lines test the same conditions
    // in the same order. The value 0 is the texture unit, not the texture's name.
    glUniform1i(stretched ? upsampleSceneAt_ : light ? lightSceneAt_ : sceneAt_, 0);
    // Only the full filter declares uTexel; it turns blur offsets counted in pixels into texture
    // coordinates, 1/1920 across for a 1920-wide screen.
    if (!light && !stretched) glUniform2f(texelAt_, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++counter.calls;
}

}  // namespace straddle::render
