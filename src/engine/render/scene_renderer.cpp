/*
 * Draws the 3D scene from the main camera into a framebuffer. Each frame draw settles the sky,
 * light and matrices, and gather then sorts what the camera or the light can see into batches that
 * share pass, shading, mesh and texture, plus shadow casters grouped by mesh alone. All their
 * instances go into one GL buffer, from which drawBatches issues instanced calls: shadow map
 * first, then opaque surfaces, the sky, and what is see-through. Meshes are uploaded when first
 * asked for. A shader that fails to build sets error_, after which draw does nothing. The GL
 * context must be current throughout.
 */
#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/render/meshes.h"
#include "engine/render/models.h"
#include "engine/runtime.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/render.h"

namespace straddle::render {

namespace {

constexpr int kShadowSize = 1024;
// The map spans 64 m over 1024 texels, so one texel covers 6.25 cm of the scene.
constexpr float kShadowReach = 32.0f;  // metres from the shadow focus to the map's edge

// The mesh shaders come in variants (the #defines that variantHeader writes): a software
// rasteriser runs both sides of every branch, so what a batch does not need is left out of its
// program rather than skipped at run time. UNLIT: glow, sprites and particles; WATER: the
// rippled surface; TEXTURED: a picture (and cut-out alpha); LIGHT: the light tier, where lit
// surfaces are shaded at their corners and only the shadow and the fog are looked up per pixel.
// The low-poly faces are flat, so corner shading differs from per-pixel shading only in the
// highlight and the mirrored sky across a face.
const char* kLighting = R"(
#if defined(LIGHT) && !defined(UNLIT) && !defined(WATER)
#define CORNER_LIGHT
#endif
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGrade;

// The setting's time of day as a gain, then a soft shoulder over the last few per cent so that
// the sun's glare and sunlit white paint roll off into white instead of clipping flat.
vec3 graded(vec3 c) {
    c *= uGrade;
    vec3 over = max(c - 0.95, 0.0);
    return min(c, 0.95) + over * 0.05 / (over + 0.05);
}

vec3 skyAt(vec3 dir) {
    return dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.55)) : mix(uHorizon, uAmbient, min(-dir.y * 3.0, 1.0));
}

// The colour of a surface point in two parts: what it has without the sun's direct light
// (hemisphere ambient, the sky it mirrors) and what the sun adds where the shadow map lets it
// through (diffuse and highlight), so that colour = unshadowed + sunlit * shadow.
void lighting(vec3 base, vec3 n, vec3 v, vec3 surface, out vec3 unshadowed, out vec3 sunlit, out float fresnel) {
    vec3 l = -uLightDir;
    float ndl = max(dot(n, l), 0.0);
    float metal = clamp(surface.x, 0.0, 1.0), rough = clamp(surface.y, 0.04, 1.0);
    // Hemisphere light: the sky from above, a little bounce from the ground below.
    vec3 ambient = uAmbient * mix(0.6, 1.15, 0.5 + 0.5 * n.y);
    vec3 h = normalize(l + v);
    float gloss = 1.0 - rough;
    float ndh = max(dot(n, h), 0.0);
    float spec = pow(ndh, mix(4.0, 160.0, gloss * gloss)) * (0.15 + gloss) * ndl;
    // The sky in glass, chrome and water: a Fresnel mirror that smooth surfaces show most.
    fresnel = pow(1.0 - max(dot(n, v), 0.0), 5.0);
    float reflectance = mix(mix(0.04, 1.0, fresnel) * gloss * gloss, 1.0, metal * gloss);
    // A clear coat (surface.z): a hard glint of the sun and more of the sky at a glancing look.
    spec += surface.z * pow(ndh, 400.0) * 0.7 * ndl;
    reflectance = max(reflectance, surface.z * mix(0.06, 0.7, fresnel));
    vec3 mirror = skyAt(reflect(-v, n)) * mix(vec3(1.0), base, metal);
    vec3 matte = base * (1.0 - metal) * (1.0 - reflectance);
    unshadowed = matte * ambient + mirror * reflectance;
    sunlit = matte * uLightColor * ndl * 0.85 + uLightColor * spec * mix(vec3(0.5), base, metal);
}
)";

// Locations 0 to 3, 10 and 11 are fed per vertex by mesh(), and 4 to 9 per instance by
// bindInstances; the numbers must agree in all three places. iParams carries shine in x, the size
// of a world-laid texture in y and glow in w. With y = 4 a picture repeats every 4 m: a point at 8
// m gets coordinate 2. Water rises or sinks by at most 0.03 + 0.02 = 0.05 m.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aAccent;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iParams;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec3 aSurface;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
uniform vec3 uCameraPos;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
out vec3 vSurface;
out vec4 vShadowPos;
#ifdef CORNER_LIGHT
out vec3 vUnshadowed;
out vec3 vSunlit;
#endif
#ifdef WATER
uniform float uTime;
out vec2 vLocal;       // metres from the surface's middle, along its own axes
flat out vec2 vHalf;   // its half width and half length
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
#ifdef WATER
    // The long swell lifts the vertices (a few centimetres, so it never tops a quay); the
    // fragment shader adds the ripples to the normal.
    float sa = world.x * 0.35 + world.z * 0.22 + uTime * 1.3, sb = world.x * -0.18 + world.z * 0.41 + uTime * 0.9;
    world.y += sin(sa) * 0.03 + sin(sb) * 0.02;
    vec2 span = vec2(length(model[0].xyz), length(model[2].xyz));
    vLocal = aPos.xz * span;
    vHalf = span * 0.5;
#endif
    vWorld = world.xyz;
    vUv = aUv;
    vec3 tinted = mix(aColor.rgb, aColor.rgb * iColor.rgb, aSurface.z);
    vColor = vec4(mix(tinted, vec3(0.80, 0.82, 0.85), aAccent), iColor.a * aColor.a);
    vParams = iParams;
#ifdef UNLIT
    vNormal = vec3(0.0, 1.0, 0.0);
    vSurface = vec3(0.0);
    vShadowPos = vec4(0.0);
#else
    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
    vNormal = n;
    // Primitives take their shine from the renderer; models bring metalness and roughness.
    // Glossy paint that takes the scene's colour (car bodies, not walls) wears a clear coat.
    vSurface = aSurface.x < 0.0 ? vec3(iParams.x * 0.6, 1.0 - iParams.x * 0.85, 0.0)
                                : vec3(aSurface.xy, aSurface.z * step(aSurface.y, 0.45));
    vShadowPos = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
#ifdef TEXTURED
    // A texture laid on the world: each face takes the two world axes it spans most. Laid on
    // the walls only (a negative scale), the tops take the texture's bottom-left corner.
    if (iParams.y != 0.0) {
        vec3 an = abs(n);
        bool top = an.y >= max(an.x, an.z);
        vUv = top && iParams.y < 0.0 ? vec2(0.006) : (top ? world.xz : an.x > an.z ? world.zy : world.xy) / abs(iParams.y);
    }
#endif
#endif
#ifdef CORNER_LIGHT
    float fresnel;
    lighting(vColor.rgb, n, normalize(uCameraPos - world.xyz), vSurface, vUnshadowed, vSunlit, fresnel);
#endif
    gl_Position = uViewProj * world;
}
)";

// Points outside the shadow map count as lit. On water the phases a and b repeat the swell of
// kMeshVs, so the tilted normals travel with the lifted vertices; change both together. Corner-lit
// surfaces multiply the picture in after lighting, because the vertex shader lit them from vColor
// alone. Fog grows with distance: at density 0.01 a point 100 m away is 1 - exp(-1), or 63 per
// cent, fog.
const char* kMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
in vec3 vSurface;
in vec4 vShadowPos;
#ifdef CORNER_LIGHT
in vec3 vUnshadowed;
in vec3 vSunlit;
#endif
#ifdef WATER
in vec2 vLocal;
flat in vec2 vHalf;
#endif
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform sampler2D uTex;
uniform highp sampler2DShadow uShadowMap;
uniform int uShadows;
uniform float uShadowTexel;
uniform float uTime;
layout(location = 0) out vec4 fragColor;

#ifndef LIGHT
// Ten taps spread evenly over a disc (no two closer than half its radius), turned by a different
// angle at every pixel: the edge becomes a smooth ramp instead of the map's texel steps, and
// what is left of the pattern is fine grain that the edge smoothing pass evens out.
const vec2 kShadowTaps[10] = vec2[10](
    vec2(0.105, -0.023), vec2(0.600, -0.567), vec2(0.038, 0.580), vec2(-0.138, -0.512),
    vec2(-0.874, -0.409), vec2(-0.899, 0.179), vec2(0.914, 0.243), vec2(-0.466, 0.834),
    vec2(0.576, 0.786), vec2(0.205, -0.952));
// The disc's radius in shadow-map texels: wide enough to hide the steps, narrow enough to keep
// the car's shadow crisp under it.
const float kShadowRadius = 1.8;
#endif

float shadowAt() {
    if (uShadows == 0) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#ifdef LIGHT
    // One filtered tap: the sampler's own 2x2 comparison softens the edge.
    return texture(uShadowMap, p);
#else
    // each tap is itself the sampler's 2x2 comparison, filtered
    float angle = 6.2831853 * fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    float c = cos(angle), sn = sin(angle);
    mat2 turn = mat2(c, sn, -sn, c) * (kShadowRadius * uShadowTexel);
    float s = 0.0;
    for (int i = 0; i < 10; ++i) s += texture(uShadowMap, vec3(p.xy + turn * kShadowTaps[i], p.z));
    return s / 10.0;
#endif
}

void main() {
    vec4 base = vColor;
#ifdef TEXTURED
    vec4 picture = texture(uTex, vUv);
    base *= picture;
    if (base.a < 0.01) discard;
#endif
    float dist = length(uCameraPos - vWorld);
    float fog = 1.0 - exp(-uFogDensity * dist);
#if defined(UNLIT)
    fragColor = vec4(graded(mix(base.rgb * (1.0 + vParams.w), uFogColor, fog)), base.a);
#elif defined(CORNER_LIGHT)
    vec3 c = vUnshadowed + vSunlit * shadowAt();
#ifdef TEXTURED
    c *= picture.rgb;
#endif
    fragColor = vec4(graded(mix(c, uFogColor, fog)), base.a);
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#ifdef WATER
    // Water: crossing swells tilt the normal per pixel. The surface itself stays flat, so
    // it never dips below a quay or the land, and a big water plane needs no fine mesh.
    vec2 p = vWorld.xz;
    float a = p.x * 0.35 + p.y * 0.22 + uTime * 1.3, b = p.x * -0.18 + p.y * 0.41 + uTime * 0.9;
    float c3 = p.x * 1.1 - p.y * 0.7 + uTime * 2.1, d4 = p.x * -2.3 + p.y * 2.9 + uTime * 3.1;
    n = normalize(vec3(-cos(a) * 0.07 + cos(b) * 0.03 - cos(c3) * 0.04 + cos(d4) * 0.03, 1.0,
                       -cos(a) * 0.045 - cos(b) * 0.065 + cos(c3) * 0.025 - cos(d4) * 0.035));
    // Foam where the water laps against the walls round its edges, breaking up as it spreads.
    vec2 fromEdge = vHalf - abs(vLocal);
    float edge = min(fromEdge.x, fromEdge.y);
    float lace = 0.5 + 0.5 * sin(c3 * 1.7) * sin(d4 * 0.8 + p.x);
    float foam = smoothstep(1.6, 0.0, edge) * smoothstep(0.15, 0.75, lace + 0.5 * smoothstep(0.6, 0.0, edge));
    base.rgb = mix(base.rgb, vec3(0.92, 0.95, 0.97), foam * 0.85);
    base.a = mix(base.a, 1.0, foam);
#endif
    vec3 unshadowed, sunlit;
    float fresnel;
    lighting(base.rgb, n, normalize(uCameraPos - vWorld), vSurface, unshadowed, sunlit, fresnel);
#ifdef WATER
    // No shadow on water: the map's texels would show as steps on its moving surface; and
    // water is clearer looking down.
    fragColor = vec4(graded(mix(unshadowed + sunlit, uFogColor, fog)), mix(base.a, 1.0, fresnel));
#else
    fragColor = vec4(graded(mix(unshadowed + sunlit * shadowAt(), uFogColor, fog)), base.a);
#endif
#endif
}
)";

// Uses the same locations as kMeshVs, so the meshes' vertex arrays and bindInstances serve both
// passes. Normals, colours and parameters are not read.
const char* kShadowVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0));
}
)";

// The shadow framebuffer has no colour attachment, so this output goes nowhere; the pass is run
// for its depth.
const char* kShadowFs = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Vertex ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), whose triangle contains
// the whole screen square. No vertex buffer is read.
const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
out vec4 vFar;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The far plane's point under each corner, still homogeneous: it runs straight across the
    // screen, so the pixels divide it out and no pixel pays for the matrix.
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only pixels nothing else covers are shaded
}
)";

const char* kSkyFs = R"(
in vec4 vFar;
uniform vec3 uCameraPos;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSilhouette;
uniform vec3 uGrade;
uniform int uSkyline;  // 0 none, 1 a city's blocks, 2 rolling hills
uniform float uClouds;
uniform float uTime;
uniform sampler2D uCloudTex;
layout(location = 0) out vec4 fragColor;

float hash(float x) { return fract(sin(x * 12.9898) * 43758.5453); }

// How high the skyline stands (radians over the horizon) at an azimuth: towers of a few widths
// for a city, two swells of hills otherwise. It turns with the world, not the camera.
float skylineAt(float azimuth) {
    if (uSkyline == 1) {
        float cell = azimuth * 40.0;
        float k = floor(cell);
        float tall = hash(k);
        float gap = step(0.12, fract(cell));
        return gap * (0.008 + tall * tall * 0.05) + 0.006;
    }
    return 0.03 + 0.018 * sin(azimuth * 3.0 + 1.3) + 0.012 * sin(azimuth * 7.0) + 0.005 * sin(azimuth * 19.0);
}

vec3 graded(vec3 c) {
    c *= uGrade;
    vec3 over = max(c - 0.95, 0.0);
    return min(c, 0.95) + over * 0.05 / (over + 0.05);
}

void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uCameraPos);
    vec3 c;
    if (dir.y >= 0.0) c = mix(uHorizon, uZenith, pow(dir.y, 0.55));
    else c = mix(uHorizon, uGround, min(-dir.y * 5.0, 1.0));
    float sun = max(dot(dir, -uSunDir), 0.0);
    if (dir.y > 0.0 && uClouds > 0.0) {
        // Clouds on a layer high above, drifting; thinner towards the horizon, where they
        // would crowd into a band.
        vec2 layer = dir.xz / (dir.y + 0.08) * 0.22 + vec2(uTime * 0.004, uTime * 0.0015);
        float density = texture(uCloudTex, layer).r;
        float cover = smoothstep(1.0 - uClouds, 1.0 - uClouds * 0.45, density) * smoothstep(0.0, 0.2, dir.y);
        vec3 cloud = mix(vec3(0.97, 0.97, 1.0), uHorizon * 0.82, density * 0.5) + uSunColor * pow(sun, 8.0) * 0.25;
        c = mix(c, cloud, cover * 0.9);
    }
    c += uSunColor * (pow(sun, 600.0) * 0.8 + pow(sun, 12.0) * 0.12);
    // The skyline stands a few degrees at most: pixels higher up skip it (a software rasteriser
    // skips a branch that a whole block of pixels leaves out), and so near the horizon the
    // height's sine is the angle.
    if (uSkyline != 0 && dir.y < 0.1) {
        float elevation = dir.y;
        float height = skylineAt(atan(dir.z, dir.x));
        // The far land's haze: nearly the horizon's colour at its foot, a little darker up top.
        float inside = 1.0 - smoothstep(height - 0.0015, height, elevation);
        vec3 land = mix(uHorizon, uSilhouette, 0.55 + 0.25 * clamp(elevation / max(height, 1e-3), 0.0, 1.0));
        if (elevation > -0.02) c = mix(c, land, inside);
    }
    fragColor = vec4(graded(c), 1.0);
}
)";

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

void setVec3(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }
// Mat4 stores its columns one after another, as GL expects, so nothing is transposed.
void setMat4(GLint location, const Mat4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, m.m); }

/// World matrix of an object, built from its world position, rotation and scale.
Mat4 worldOf(const GameObject& o) {
    // Composed from three parts, so the matrix holds no shear, whatever the object's parents do.
    const Transform& t = o.transform();
    return Mat4::trs(t.position(), t.rotation(), t.lossyScale());
}

// Moves a scale near zero out to 0.0001 and keeps its sign: 0 becomes 0.0001 and -0.00002 becomes
// -0.0001. The mesh shader inverts the model matrix for its normals, and a flattened axis would
// leave it without an inverse.
Vec3 nonZero(Vec3 s) {
    auto fix = [](float v) { return std::abs(v) < 1e-4f ? (v < 0 ? -1e-4f : 1e-4f) : v; };
    return {fix(s.x), fix(s.y), fix(s.z)};
}

// The longest column is the largest stretch along an axis. gather multiplies a mesh's radius by
// it: a box of size (4, 1.5, 2) gets 0.87 * 4 = 3.48 m.
float maxScale(const Mat4& m) {
    return std::max({m.column(0).length(), m.column(1).length(), m.column(2).length()});
}

// Walks the live containers, the scene's objects before the persistent ones, so f must not add or
// remove objects. Without a Runtime it visits nothing.
template <class F> void forEachObject(F&& f) {
    Runtime* rt = Runtime::current();
    if (!rt) return;
    if (rt->scene())
        for (auto& o : rt->scene()->objects()) f(*o);
    for (auto& o : rt->persistentObjects()) f(*o);
}

}  // namespace

// Picks the enabled camera of greatest depth among active objects tagged MainCamera. The
// comparison is strict, so the first one found wins a tie. Null when there is none, in which case
// draw only clears the target.
Camera* mainCamera() {
    // Walked in place rather than through Find::allByTag, whose list would be a frame's allocation.
    Camera* best = nullptr;
    forEachObject([&](GameObject& o) {
        if (o.tag() != "MainCamera" || !o.activeInHierarchy()) return;
        for (auto& c : o.components()) {
            auto* cam = dynamic_cast<Camera*>(c.get());
            if (cam && cam->enabled() && (!best || cam->depth > best->depth)) best = cam;
        }
    });
    return best;
}

// Builds the programs first and returns at the first failure, before any buffer or texture is
// made. The caller sees this only through error_, which draw and setQuality test.
SceneRenderer::SceneRenderer(TextureCache& textures) : textures_(textures) {
    buildMeshPrograms();
    if (error_.empty()) shadowProgram_ = buildProgram(kShadowVs, kShadowFs, error_);
    if (shadowProgram_) skyProgram_ = buildProgram(kSkyVs, kSkyFs, error_);
    if (!error_.empty()) return;
    shadowLightViewProj_ = glGetUniformLocation(shadowProgram_, "uLightViewProj");
    skyUniforms_ = SkyUniforms::of(skyProgram_);
    // glUniform1i acts on the program in use, so it has to be bound for this. Unit 0 is where
    // drawSky binds the clouds.
    glUseProgram(skyProgram_);
    glUniform1i(skyUniforms_.cloudTex, 0);
    glUseProgram(0);
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &skyVao_);
    // The light tier reads a picture from its nearest mipmap level only: a software rasteriser
    // fetches half the texels, and the ground's grain hardly changes.
    glGenSamplers(1, &lightSampler_);
    glSamplerParameteri(lightSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(lightSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(lightSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(lightSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);

    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Together with the comparison mode below, linear filtering makes one lookup blend the results
    // of a 2x2 comparison, which the shader's soft edges build on.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // sampler2DShadow needs this mode. With GL_LEQUAL a lookup gives 1 where the surface is no
    // farther from the light than the stored depth, so 1 means lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    GLenum none = GL_NONE;
    // There is only a depth attachment, so both colour buffers are switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &shadowFbo_);
        // Zero is the signal for draw to skip the shadow pass and set uShadows to 0, which makes
        // the shader treat every point as lit.
        shadowFbo_ = 0;  // no shadows, everything else still draws
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Handles that are zero, from a constructor that stopped early or a shadow framebuffer given up,
// are skipped.
SceneRenderer::~SceneRenderer() {
    for (auto& [_, m] : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteVertexArrays(1, &m.vao);
    }
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (lightSampler_) glDeleteSamplers(1, &lightSampler_);
    releaseMeshPrograms();
    for (GLuint p : {shadowProgram_, skyProgram_})
        if (p) glDeleteProgram(p);
}

// A variant that does not use a uniform gets location -1, and GL ignores values sent there. That
// lets draw set the same list on every program without asking which variant it is.
SceneRenderer::MeshUniforms SceneRenderer::MeshUniforms::of(GLuint p) {
    auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    MeshUniforms u;
    u.viewProj = at("uViewProj");
    u.lightViewProj = at("uLightViewProj");
    u.normalOffset = at("uNormalOffset");
    u.lightDir = at("uLightDir");
    u.lightColor = at("uLightColor");
    u.ambient = at("uAmbient");
    u.cameraPos = at("uCameraPos");
    u.fogColor = at("uFogColor");
    u.horizon = at("uHorizon");
    u.zenith = at("uZenith");
    u.grade = at("uGrade");
    u.time = at("uTime");
    u.fogDensity = at("uFogDensity");
    u.tex = at("uTex");
    u.shadowMap = at("uShadowMap");
    u.shadows = at("uShadows");
    u.shadowTexel = at("uShadowTexel");
    return u;
}

// The names must match kSkyFs and kSkyVs letter for letter: a misspelt one gives -1, and its value
// is then dropped without an error.
SceneRenderer::SkyUniforms SceneRenderer::SkyUniforms::of(GLuint p) {
    auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    SkyUniforms u;
    u.invViewProj = at("uInvViewProj");
    u.cameraPos = at("uCameraPos");
    u.horizon = at("uHorizon");
    u.zenith = at("uZenith");
    u.ground = at("uGround");
    u.sunDir = at("uSunDir");
    u.sunColor = at("uSunColor");
    u.silhouette = at("uSilhouette");
    u.grade = at("uGrade");
    u.skyline = at("uSkyline");
    u.clouds = at("uClouds");
    u.time = at("uTime");
    u.cloudTex = at("uCloudTex");
    return u;
}

// These lines go ahead of both the vertex and the fragment source, so that the two agree on
// optional varyings such as vUnshadowed. Light with Water gives LIGHT and WATER, and kLighting
// then leaves CORNER_LIGHT undefined, so water is lit per pixel in both tiers.
std::string SceneRenderer::variantHeader(Quality quality, int shading, bool textured) {
    std::string h;
    if (quality == Quality::Light) h += "#define LIGHT\n";
    if (shading == Unlit) h += "#define UNLIT\n";
    if (shading == Water) h += "#define WATER\n";
    if (textured) h += "#define TEXTURED\n";
    return h;
}

// Builds each shading with and without a picture, for the tier in quality_; that must be set
// before the call.
void SceneRenderer::buildMeshPrograms() {
    for (int shading = Lit; shading <= Water; ++shading)
        for (int textured = 0; textured < 2; ++textured) {
            std::string header = variantHeader(quality_, shading, textured != 0);
            // A reference into the table, so a failed build leaves 0 in its place. The loop ends
            // there with the reason in error_.
            GLuint& p = meshPrograms_[shading][textured];
            p = buildProgram((header + kLighting + kMeshVs).c_str(), (header + kLighting + kMeshFs).c_str(), error_);
            if (!p) return;
            meshUniforms_[shading][textured] = MeshUniforms::of(p);
            // The samplers' units never change: set once, not every frame.
            glUseProgram(p);
            glUniform1i(meshUniforms_[shading][textured].tex, 0);
            glUniform1i(meshUniforms_[shading][textured].shadowMap, 1);
        }
}

// Zeroes every entry as it goes, so that the destructor can call this after a rebuild that stopped
// halfway without deleting a program twice.
void SceneRenderer::releaseMeshPrograms() {
    for (auto& row : meshPrograms_)
        for (GLuint& p : row) {
            if (p) glDeleteProgram(p);
            p = 0;
        }
    for (auto& row : meshUniforms_)
        for (MeshUniforms& u : row) u = {};
}

// Only the mesh programs depend on the tier; the shadow and sky programs, meshes and textures
// stay. If the rebuild fails, error_ remains set, and draw and later calls here return at once.
void SceneRenderer::setQuality(Quality quality) {
    if (quality == quality_ || !error_.empty()) return;
    quality_ = quality;
    releaseMeshPrograms();
    buildMeshPrograms();
    if (!error_.empty()) Log::error("renderer: the " + std::string(qualityName(quality)) + " tier's shaders: " + error_);
}

// "model:" is six characters long. For "model:car/wheel" the slash is at 9, giving the name "car"
// and the node "wheel"; "model:car/" gives an empty node, which means the whole model.
MeshData SceneRenderer::modelData(std::string_view key) {
    // key: "model:NAME/NODE"
    size_t slash = key.find('/', 6);
    std::string name(key.substr(6, slash - 6)), node(slash == std::string_view::npos ? "" : key.substr(slash + 1));
    Runtime* rt = Runtime::current();
    std::string error;
    // Null with an empty error means the broken file has been reported already, so the box then
    // comes without another log line.
    const MeshData* found = rt ? findModelMesh(rt->options().assetsDir, name, node, error) : nullptr;
    if (found) return *found;
    if (!error.empty()) Log::error("render: " + error + "; drawn as a box");
    return buildPrimitive("box");
}

// Returns the uploaded mesh for a key and builds it on the first request; a key already in meshes_
// is not looked up at its source again. Keys take four forms: "quad", "capsule@" with an aspect,
// "model:NAME/NODE", and the plain name of a primitive.
const SceneRenderer::GpuMesh& SceneRenderer::mesh(std::string_view key) {
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    MeshData data;
    if (key == "quad") data = buildQuad();
    else if (key.rfind("capsule@", 0) == 0) data = buildPrimitive("capsule", std::stof(std::string(key.substr(8))));
    else if (key.rfind("model:", 0) == 0) data = modelData(key);
    else data = buildPrimitive(std::string(key));
    GpuMesh m;
    m.count = static_cast<int>(data.vertices.size());
    m.radius = data.radius;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // glVertexAttribPointer records the buffer bound at that moment in the vertex array, so m.vbo
    // has to be bound first.
    auto attrib = [](GLuint loc, int n, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
    };
    attrib(0, 3, offsetof(Vertex, position));
    attrib(1, 3, offsetof(Vertex, normal));
    attrib(2, 2, offsetof(Vertex, uv));
    attrib(3, 1, offsetof(Vertex, accent));
    attrib(10, 4, offsetof(Vertex, color));
    attrib(11, 3, offsetof(Vertex, surface));
    // Locations 4 to 9 advance once per instance instead of once per vertex. They get no pointer
    // here, since each batch starts elsewhere in the instance buffer; bindInstances supplies it
    // before every draw.
    for (GLuint loc = 4; loc <= 9; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    return meshes_.emplace(key, m).first->second;
}

// Points the six instance attributes at a batch's first instance, moving the pointers instead of
// passing a start index to the draw call. An instance is read as six groups of four floats: the
// matrix in 0 to 3, colour in 4, parameters in 5. For instance 10 the colour lies at 10 *
// sizeof(Instance) + 64 bytes. A vertex array remembers its last pointers, so this must be
// repeated for each batch, even of the same mesh.
void SceneRenderer::bindInstances(const GpuMesh& m, size_t first) {
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    size_t base = first * sizeof(Instance);
    for (GLuint k = 0; k < 6; ++k)
        glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + k * 4 * sizeof(float)));
}

// Rebuilds the frame's batches and caster lists, joins them into upload_ and sends that to the
// GPU. It reads cameraRotation_ for the particles and may upload new meshes on the way.
void SceneRenderer::gather(const Frustum& view, const Frustum& light) {
    // Empties the lists but keeps the map entries and their memory for the next frame. Keys with
    // nothing in view therefore remain, and drawBatches has to skip them.
    for (auto& [_, v] : batches_) v.clear();
    for (auto& [_, v] : casters_) v.clear();
    forEachObject([&](GameObject& o) {
        MeshRenderer* mr = nullptr;
        SpriteRenderer* sr = nullptr;
        ParticleEmitter* pe = nullptr;
        for (auto& c : o.components()) {
            // The first enabled component of each kind is the one drawn; a second MeshRenderer on
            // the same object is passed over.
            if (!c->enabled()) continue;
            if (!mr) mr = dynamic_cast<MeshRenderer*>(c.get());
            if (!sr) sr = dynamic_cast<SpriteRenderer*>(c.get());
            if (!pe) pe = dynamic_cast<ParticleEmitter*>(c.get());
        }
        if ((!mr && !sr && !pe) || !o.activeInHierarchy()) return;
        Mat4 world = worldOf(o);
        // Tests one instance against both frustums and files it accordingly. The mesh is needed
        // for its radius even when the object turns out to be out of view, so a first sighting
        // uploads it either way.
        auto add = [&](int pass, std::string_view key, std::string_view texture, const Mat4& model, Color c,
                       float shine, int shading, bool casts, float glow = 0, float tiling = 0) {
            float r = mesh(key).radius * maxScale(model);
            Vec3 centre = model.point({});
            Instance in;
            std::copy(model.m, model.m + 16, in.model);
            in.color[0] = c.r; in.color[1] = c.g; in.color[2] = c.b; in.color[3] = c.a;
            // The slots are read by number in the shaders: x shine, y tiling, w glow.
            in.params[0] = std::clamp(shine, 0.0f, 1.0f);
            in.params[1] = tiling;
            in.params[2] = 0;
            in.params[3] = glow;
            // The two tests are independent: a house outside the camera's view can still throw its
            // shadow into the picture, so it may be a caster without being drawn.
            if (view.intersectsSphere(centre, r)) batch(pass, shading, key, texture).push_back(in);
            if (casts && light.intersectsSphere(centre, r)) casters(key).push_back(in);
        };
        if (mr) {
            std::string_view key;
            char capsule[32];  // "capsule@" and the aspect's first five characters, built on the stack
            if (!mr->model.empty()) {
                // one key buffer for every model of the frame: no allocation once it has grown
                modelKey_.assign("model:").append(mr->model).append("/").append(mr->node);
                key = modelKey_;
            } else {
                key = isPrimitive(mr->mesh) ? std::string_view(mr->mesh) : "box";
                Vec3 s = nonZero(scale(mr->size, o.transform().lossyScale()));
                if (key == "capsule") {
                    // The narrower side counts as the width, with a floor that keeps the division
                    // below finite.
                    float width = std::max(std::min(std::abs(s.x), std::abs(s.z)), 1e-4f);
                    // Rounding to quarters lets capsules of similar shape share a mesh: 2.3 m high
                    // and 1 m wide gives 9.2, rounded to 9, so 2.25.
                    float aspect = std::round(std::abs(s.y) / width * 4.0f) / 4.0f;
                    int n = std::snprintf(capsule, sizeof capsule, "capsule@%f", static_cast<double>(std::max(aspect, 1.0f)));
                    key = std::string_view(capsule, static_cast<size_t>(std::clamp(n, 0, 8 + 5)));
                }
            }
            // Applied from right to left: the size first, then the renderer's own rotation and
            // offset, then the object's place in the world.
            Mat4 model = world * Mat4::trs(mr->offset, Quat::euler(mr->rotation), nonZero(mr->size));
            bool water = mr->surface == "water", glow = mr->surface == "glow";
            // Water is blended even at full alpha, because its shader works out an alpha from the
            // viewing angle. Surfaces in this pass cast no shadow.
            int pass = mr->color.a < 0.999f || water ? Blended : Opaque;
            std::string_view texture = mr->texture;
            Color color = mr->color;
            float tiling = texture.empty() ? 0.0f : mr->textureScale;
            // A software rasteriser pays for every texel it reads, and the world-laid grain
            // (ground, roads, walls) covers most of the picture: the light tier paints those
            // surfaces in their picture's average colour instead.
            if (tiling != 0 && quality_ == Quality::Light) {
                // A picture averaging 0.4 turns white into 0.4 grey. With the texture cleared, the
                // surface also joins the untextured batch of its mesh, which can save draw calls.
                const float* mean = textures_.get(mr->texture).mean;
                color = {color.r * mean[0], color.g * mean[1], color.b * mean[2], color.a};
                texture = {};
                tiling = 0;
            }
            // When glowing, 0.6 makes the unlit colour 1.6 times as bright before fog and grading.
            add(pass, key, texture, model, color, mr->shininess, water ? Water : glow ? Unlit : Lit,
                mr->castShadows && pass == Opaque, glow ? 0.6f : 0.0f, tiling);
        }
        if (sr) {
            // A sprite keeps its object's own rotation; it is not turned to the camera as the
            // particles below are.
            Mat4 model = world * Mat4::trs({}, {}, nonZero({sr->size.x, sr->size.y, 1}));
            add(Sprite, "quad", sr->image, model, sr->color, 0, Unlit, false);
        }
        if (pe) {
            // Billboards: each particle turned to face the camera, growing and fading with age.
            float life = std::max(pe->lifetime, 1e-3f);
            for (const auto& p : pe->particles()) {
                // With a lifetime of 2 s, an age of 0.5 s and sizes from 0.2 to 1, t is 0.25, the
                // size 0.4 and the alpha three quarters of the emitter's. The position is used as
                // a world position: the object's matrix plays no part.
                float t = std::clamp(p.age / life, 0.0f, 1.0f);
                float size = pe->startSize + (pe->endSize - pe->startSize) * t;
                Color c = pe->color;
                c.a *= 1 - t;
                add(Sprite, "quad", pe->image, Mat4::trs(p.position, cameraRotation_, nonZero({size, size, 1})), c, 0,
                    Unlit, false);
            }
        }
    });
    // Batches come first and casters after them, each with its start and count. The ranges have no
    // key of their own: they follow the maps' order, so neither map may gain or lose an entry
    // before drawBatches has run.
    upload_.clear();
    batchRanges_.clear();
    casterRanges_.clear();
    for (auto& [_, v] : batches_) {
        batchRanges_.emplace_back(upload_.size(), v.size());
        upload_.insert(upload_.end(), v.begin(), v.end());
    }
    for (auto& [_, v] : casters_) {
        casterRanges_.emplace_back(upload_.size(), v.size());
        upload_.insert(upload_.end(), v.begin(), v.end());
    }
    uploadInstances();
}

// Searches with string views and builds owning strings only for a combination not seen before, so
// that a steady scene allocates nothing here.
std::vector<SceneRenderer::Instance>& SceneRenderer::batch(int pass, int shading, std::string_view meshKey,
                                                          std::string_view texture) {
    auto it = batches_.find(BatchKeyView{pass, shading, meshKey, texture});
    if (it == batches_.end())
        it = batches_.emplace(BatchKey{pass, shading, std::string(meshKey), std::string(texture)}, std::vector<Instance>{})
                 .first;
    return it->second;
}

// Keyed by mesh alone, because depth does not depend on colour, texture or shading; objects in
// different batches can thus share one shadow draw.
std::vector<SceneRenderer::Instance>& SceneRenderer::casters(std::string_view meshKey) {
    auto it = casters_.find(meshKey);
    if (it == casters_.end()) it = casters_.emplace(std::string(meshKey), std::vector<Instance>{}).first;
    return it->second;
}

// Brings the GPU's instance buffer in line with upload_, using uploaded_ as a copy of what the
// buffer holds.
void SceneRenderer::uploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    size_t n = upload_.size();
    if (n > instanceCapacity_) {
        // Room to grow, so that a few more objects in view do not reallocate the buffer again.
        instanceCapacity_ = std::max<size_t>(n + n / 2, 256);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr,
                     GL_DYNAMIC_DRAW);
        // New storage has undefined contents, so the old copy no longer describes it. Clearing it
        // makes the sizes differ below, and everything is sent.
        uploaded_.clear();
    }
    // Parked cars, the ground and the buildings stay put: send only the span that moved.
    size_t first = 0, last = n;
    // Compares byte by byte from both ends. If only instances 2 and 3 of 5 changed, first stops at
    // 2 and last at 4, and two are sent; if nothing changed, first reaches n and the upload is
    // skipped. A different count sends the whole list, since one object more shifts all that
    // follow it.
    if (uploaded_.size() == n) {
        auto same = [&](size_t i) { return std::memcmp(&upload_[i], &uploaded_[i], sizeof(Instance)) == 0; };
        while (first < n && same(first)) ++first;
        while (last > first && same(last - 1)) --last;
    }
    if (first < last)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(Instance)),
                        static_cast<GLsizeiptr>((last - first) * sizeof(Instance)), upload_.data() + first);
    uploaded_ = upload_;
}

// Issues one instanced call for each batch that is not empty. In the shadow pass the caller has
// bound the program, and from and to are not used; otherwise they bound the passes drawn, both
// ends included.
void SceneRenderer::drawBatches(bool shadowPass, DrawCounter& counter, int from, int to) {
    if (shadowPass) {
        size_t i = 0;
        for (auto& [key, v] : casters_) {
            // Taken before the test for empty, because empty entries have a range too; skipping
            // the increment would pair later meshes with the wrong instances.
            auto [first, count] = casterRanges_[i++];
            if (!count) continue;
            const GpuMesh& m = mesh(key);
            bindInstances(m, first);
            glDrawArraysInstanced(GL_TRIANGLES, 0, m.count, static_cast<GLsizei>(count));
            ++counter.calls;
        }
        return;
    }
    size_t i = 0;
    int currentPass = -1;
    GLuint currentProgram = 0;
    for (auto& [key, v] : batches_) {
        auto [first, count] = batchRanges_[i++];
        if (!count) continue;
        auto& [pass, shading, meshKey, texture] = key;
        if (pass < from || pass > to) continue;
        GLuint program = meshPrograms_[shading][texture.empty() ? 0 : 1];
        if (program != currentProgram) {
            currentProgram = program;
            glUseProgram(program);
        }
        if (pass != currentPass) {
            currentPass = pass;
            // See-through surfaces are tested against the depth of opaque ones but do not write
            // their own, so one does not cut out another behind it that is drawn later. Sprites
            // are also drawn without culling, to be seen from both sides.
            bool blend = pass != Opaque;
            if (blend) glEnable(GL_BLEND); else glDisable(GL_BLEND);
            glDepthMask(blend ? GL_FALSE : GL_TRUE);
            if (pass == Sprite) glDisable(GL_CULL_FACE); else glEnable(GL_CULL_FACE);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture.empty() ? textures_.white().id : textures_.get(texture).id);
        const GpuMesh& m = mesh(meshKey);
        bindInstances(m, first);
        glDrawArraysInstanced(GL_TRIANGLES, 0, m.count, static_cast<GLsizei>(count));
        ++counter.calls;
    }
    // Depth writes must be on again when this returns: glClear obeys the mask, so the next frame's
    // depth clear would otherwise do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Fills the pixels that no opaque surface covered, so it has to run after those. It uses sky_,
// backdrop_ and the light fields that draw has set.
void SceneRenderer::drawSky(const Mat4& viewProj, Vec3 cameraPos, DrawCounter& counter) {
    glUseProgram(skyProgram_);
    const SkyUniforms& u = skyUniforms_;
    setMat4(u.invViewProj, viewProj.inverse());
    setVec3(u.cameraPos, cameraPos);
    // Goes 45 per cent of the way to white: the default sky (0.55, 0.75, 0.95) gives about (0.75,
    // 0.86, 0.97). draw uses the same mix as fog colour, so that distant land fades into the
    // horizon; keep them equal.
    Vec3 horizon = lerp(sky_, {1, 1, 1}, 0.45f);
    setVec3(u.horizon, horizon);
    setVec3(u.zenith, sky_ * 0.78f);
    setVec3(u.ground, lerp(horizon, backdrop_.ground, 0.5f));
    setVec3(u.sunDir, lightDir_);
    setVec3(u.sunColor, lightColor_);
    setVec3(u.silhouette, backdrop_.silhouette);
    setVec3(u.grade, backdrop_.grade);
    glUniform1i(u.skyline, backdrop_.skyline);
    glUniform1f(u.clouds, backdrop_.clouds);
    // Counts seconds at 60 frames each and starts over after 600, or 36,000 frames, so the float
    // keeps enough precision for smooth motion.
    glUniform1f(u.time, static_cast<float>(std::fmod(Time::frame() / 60.0, 600.0)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.get("clouds").id);
    glEnable(GL_DEPTH_TEST);
    // The sky lies at depth 1, exactly the cleared value; GL_LESS would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The vertices come from gl_VertexID, but a core profile still wants a vertex array bound, so
    // this one has no attributes.
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++counter.calls;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Chooses the enabled Backdrop nearest to the eye on the ground plane. Height is left out, so one
// 100 m straight below counts as distance 0. With none, the default Look is returned.
SceneRenderer::Look SceneRenderer::backdropAt(Vec3 eye) {
    Backdrop* nearest = nullptr;
    float best = 0;
    forEachObject([&](GameObject& o) {
        auto* b = o.getComponent<Backdrop>();
        if (!b || !b->enabled() || !o.activeInHierarchy()) return;
        Vec3 d = o.transform().position() - eye;
        float across = d.x * d.x + d.z * d.z;
        if (!nearest || across < best) nearest = b, best = across;
    });
    Look look;
    if (!nearest) return look;
    // An alpha of 0 means the backdrop has no sky of its own, and the camera's clear colour stays.
    if (nearest->sky.a > 0) look.sky = rgb(nearest->sky);
    look.silhouette = rgb(nearest->silhouette);
    look.ground = rgb(nearest->ground);
    look.grade = rgb(nearest->grade);
    look.clouds = std::clamp(nearest->clouds, 0.0f, 1.0f);
    // The numbers are the cases of uSkyline in kSkyFs; any other text means no skyline.
    look.skyline = nearest->skyline == "city" ? 1 : nearest->skyline == "hills" ? 2 : 0;
    return look;
}

// Renders one frame in a fixed order, since each step uses the fields set before it: sky and
// backdrop, light, matrices, gather, shadow map, opaque batches, sky, then the see-through
// batches.
void SceneRenderer::draw(int width, int height, DrawCounter& counter, GLuint target) {
    if (!error_.empty()) return;
    Camera* cam = mainCamera();
    sky_ = cam ? rgb(cam->clearColor) : Vec3{0.55f, 0.75f, 0.95f};
    backdrop_ = cam ? backdropAt(cam->transform().position()) : Look{};
    if (backdrop_.sky) sky_ = *backdrop_.sky;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glClearColor(sky_.x, sky_.y, sky_.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Returns only after the clear, so a scene without a camera still shows a plain colour. It
    // also keeps a zero height out of the aspect division below.
    if (!cam || width <= 0 || height <= 0) return;

    // The first enabled light on an active object; a late-morning sun otherwise.
    Light* light = nullptr;
    Quat lightRot = Quat::euler(50, -35, 0);
    forEachObject([&](GameObject& o) {
        if (light) return;
        if (auto* l = o.getComponent<Light>(); l && l->enabled() && o.activeInHierarchy()) {
            light = l;
            lightRot = o.transform().rotation();
        }
    });
    lightDir_ = (lightRot * Vec3{0, 0, 1}).normalized();
    // A unit vector has length 1, so anything under 0.5 means the direction could not be
    // normalized; the light then points straight down.
    if (lightDir_.length() < 0.5f) lightDir_ = {0, -1, 0};
    float intensity = light ? light->intensity : 1.0f;
    // Intensity scales the direct light only; the ambient colour is taken as it is.
    lightColor_ = (light ? rgb(light->color) : Vec3{1, 0.97f, 0.9f}) * intensity;
    ambient_ = light ? rgb(light->ambient) : Vec3{0.35f, 0.38f, 0.45f};

    const Transform& ct = cam->transform();
    Vec3 eye = ct.position();
    Mat4 view = Mat4::view(eye, ct.rotation());
    // Keeps the projection valid for odd settings: a near clip of 0.3 with a far clip of 0.1 gets
    // a far plane at 1.3.
    Mat4 proj = Mat4::perspective(std::clamp(cam->fieldOfView, 1.0f, 170.0f), static_cast<float>(width) / height,
                                  std::max(cam->nearClip, 0.01f), std::max(cam->farClip, cam->nearClip + 1.0f));
    Mat4 viewProj = proj * view;

    // The shadow map covers the ground ahead of the camera, snapped to whole texels so that
    // shadow edges hold still while the camera moves.
    Vec3 focus = eye + ct.forward() * (kShadowReach * 0.55f);
    // Placed at the origin, so that the snapping grid depends on the light's direction and not on
    // the camera. The up vector changes for a nearly vertical light, where the usual one would run
    // along the view direction.
    Mat4 lightView = Mat4::view({}, Quat::lookRotation(lightDir_, std::abs(lightDir_.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0}));
    Vec3 f = lightView.point(focus);
    float texel = 2 * kShadowReach / kShadowSize;
    // A texel is 64 / 1024 = 0.0625 m, so 3.17 snaps down to 50 texels, or 3.125.
    f.x = std::floor(f.x / texel) * texel;
    f.y = std::floor(f.y / texel) * texel;
    // The view looks along negative z, hence the sign. Depth reaches 150 m either way from the
    // focus, so that tall or distant things towards the sun still cast.
    Mat4 lightProj = Mat4::ortho(f.x - kShadowReach, f.x + kShadowReach, f.y - kShadowReach, f.y + kShadowReach,
                                 -f.z - 150.0f, -f.z + 150.0f);
    lightViewProj_ = lightProj * lightView;

    // Must be set before gather, which turns the particles with it.
    cameraRotation_ = ct.rotation();
    gather(Frustum(viewProj), Frustum(lightViewProj_));

    bool shadows = shadowFbo_ && !upload_.empty();
    if (shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        // The light tier leaves out the faces turned from the sun: half the fill, and the map
        // keeps the surfaces the sun strikes first. (Culling the other side instead is cheaper
        // still, but shows dotted acne along the buildings' walls.)
        if (quality_ == Quality::Light) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(GL_CW);  // the light's view matrix mirrors z, as the camera's does
        } else {
            glDisable(GL_CULL_FACE);
        }
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the light, more on steep faces, so that a surface does
        // not shadow itself. uNormalOffset works to the same end when the map is read.
        glPolygonOffset(2.0f, 4.0f);
        glUseProgram(shadowProgram_);
        setMat4(shadowLightViewProj_, lightViewProj_);
        drawBatches(true, counter);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view matrix mirrors z (see Mat4::view)
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Uniform values belong to a program, so every variant gets them, drawn or not; drawBatches
    // then only switches programs.
    for (int shading = Lit; shading <= Water; ++shading)
        for (int textured = 0; textured < 2; ++textured) {
            const MeshUniforms& u = meshUniforms_[shading][textured];
            glUseProgram(meshPrograms_[shading][textured]);
            setMat4(u.viewProj, viewProj);
            setMat4(u.lightViewProj, lightViewProj_);
            // One and a half texels, about 9.4 cm along the normal.
            glUniform1f(u.normalOffset, texel * 1.5f);
            setVec3(u.lightDir, lightDir_);
            setVec3(u.lightColor, lightColor_);
            setVec3(u.ambient, ambient_);
            setVec3(u.cameraPos, eye);
            setVec3(u.fogColor, lerp(sky_, {1, 1, 1}, 0.45f));
            setVec3(u.horizon, lerp(sky_, {1, 1, 1}, 0.45f));
            setVec3(u.zenith, sky_ * 0.78f);
            setVec3(u.grade, backdrop_.grade);
            glUniform1f(u.time, static_cast<float>(std::fmod(Time::frame() / 60.0, 600.0)));
            // Ties the fog to the far clip, where it reaches 1 - exp(-2.5), about 92 per cent, and
            // so veils the cut. A far clip of 500 gives 0.005; the limits take over below 125 m
            // and above 5000 m.
            glUniform1f(u.fogDensity, std::clamp(2.5f / cam->farClip, 0.0005f, 0.02f));
            glUniform1i(u.shadows, shadows ? 1 : 0);
            // Three quarters of a texel's width, so the shader's radius of 1.8 spreads the taps
            // over 1.35 texels.
            glUniform1f(u.shadowTexel, 0.75f / kShadowSize);
        }
    // Unit 1 is the one buildMeshPrograms gave uShadowMap; drawBatches switches back to unit 0 for
    // the pictures.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    // A bound sampler object overrides the texture's own filter and wrap settings on that unit,
    // the sky's clouds included; 0 leaves them in force. It is unbound again below so that later
    // drawing is not affected.
    glBindSampler(0, quality_ == Quality::Light ? lightSampler_ : 0);
    // Opaque first, then the sky behind them (a software rasteriser shades each pixel once less),
    // then what is see-through, over both.
    drawBatches(false, counter, Opaque, Opaque);
    drawSky(viewProj, eye, counter);
    glEnable(GL_CULL_FACE);
    drawBatches(false, counter, Blended, Sprite);
    glBindSampler(0, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    // Back to GL's default winding. The depth test and the blend function stay as set above, so
    // whatever draws next must set its own.
    glFrontFace(GL_CCW);
}

}  // namespace straddle::render
