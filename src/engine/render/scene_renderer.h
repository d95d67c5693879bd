#pragma once
// Draws the 3D scene: the main camera's view of every active mesh and sprite, lit by the
// scene's directional light, with a sky gradient and a shadow map. Meshes of one kind and
// texture are drawn in one instanced call.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/gl_math.h"
#include "engine/render/gl_util.h"
#include "engine/render/meshes.h"
#include "engine/render/quality.h"
#include "engine/render/view_key_order.h"

namespace straddle {
class Camera;
class Runtime;
}

namespace straddle::render {

/// The camera that draws the scene: the enabled Camera on an active object tagged
/// "MainCamera"; among several, the highest depth (the first found on a tie). Null if none.
Camera* mainCamera();

class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Empty when the shaders built; otherwise what went wrong.
    const std::string& error() const { return error_; }

    /// Clears the framebuffer `target` (0: the screen) and draws the scene from the main camera
    /// (just the sky when there is none).
    void draw(int width, int height, DrawCounter& counter, GLuint target = 0);

    /// The tier the mesh shaders are built for (full until told otherwise); a change rebuilds them.
    void setQuality(Quality quality);
    Quality quality() const { return quality_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0;
        int count = 0;
        float radius = 0.87f;
    };
    struct Instance {
        float model[16];
        float color[4];
        float params[4];  // shininess, texture metres (0: the mesh's own coordinates; negative: walls only), unused, glow (unlit and water are the program variant)
    };
    /// Where each per-frame uniform lives in one program: looked up when the program is built,
    /// since every lookup is a call out of the browser's sandbox.
    struct MeshUniforms {
        GLint viewProj = -1, lightViewProj = -1, normalOffset = -1, lightDir = -1, lightColor = -1, ambient = -1,
              cameraPos = -1, fogColor = -1, horizon = -1, zenith = -1, grade = -1, time = -1, fogDensity = -1,
              tex = -1, shadowMap = -1, shadows = -1, shadowTexel = -1;
        static MeshUniforms of(GLuint program);
    };
    struct SkyUniforms {
        GLint invViewProj = -1, cameraPos = -1, horizon = -1, zenith = -1, ground = -1, sunDir = -1, sunColor = -1,
              silhouette = -1, grade = -1, skyline = -1, clouds = -1, time = -1, cloudTex = -1;
        static SkyUniforms of(GLuint program);
    };
    enum Pass { Opaque = 0, Blended = 1, Sprite = 2 };
    enum Shading { Lit = 0, Unlit = 1, Water = 2 };
    using BatchKey = std::tuple<int, int, std::string, std::string>;  // pass, shading, mesh key, texture
    using BatchKeyView = std::tuple<int, int, std::string_view, std::string_view>;

    void gather(const Frustum& view, const Frustum& light);
    const GpuMesh& mesh(std::string_view key);
    /// The instance lists of a batch and of a caster mesh, found without building a key.
    std::vector<Instance>& batch(int pass, int shading, std::string_view meshKey, std::string_view texture);
    std::vector<Instance>& casters(std::string_view meshKey);
    /// Sends the instances to the GPU: only the span that differs from the last frame's.
    void uploadInstances();
    /// The vertices of a "model:NAME/NODE" key; a box (and an error line) when it cannot be had.
    MeshData modelData(std::string_view key);
    /// The shadow casters (shadowPass), or the batches of passes `from`..`to` in the main view.
    void drawBatches(bool shadowPass, DrawCounter& counter, int from = Opaque, int to = Sprite);
    void bindInstances(const GpuMesh& m, size_t first);
    void drawSky(const Mat4& viewProj, Vec3 cameraPos, DrawCounter& counter);
    /// The look of the world past its objects, from the active Backdrop nearest `eye`.
    struct Look {
        std::optional<Vec3> sky;  // over the camera's clear colour
        Vec3 silhouette{0.52f, 0.6f, 0.68f}, ground{0.45f, 0.45f, 0.42f}, grade{1, 1, 1};
        float clouds = 0;
        int skyline = 0;  // as the sky shader's uSkyline
    };
    static Look backdropAt(Vec3 eye);
    /// The #define lines of one mesh shader variant.
    static std::string variantHeader(Quality quality, int shading, bool textured);
    void buildMeshPrograms();
    void releaseMeshPrograms();

    TextureCache& textures_;
    std::string error_;
    Quality quality_ = Quality::Full;
    GLuint meshPrograms_[3][2] = {};  // [shading][textured]
    MeshUniforms meshUniforms_[3][2];
    GLuint shadowProgram_ = 0, skyProgram_ = 0;
    GLint shadowLightViewProj_ = -1;
    SkyUniforms skyUniforms_;
    GLuint instanceBuffer_ = 0, skyVao_ = 0;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    GLuint lightSampler_ = 0;  // the light tier's picture sampling
    std::map<std::string, GpuMesh, std::less<>> meshes_;

    // Kept across frames (cleared, not freed) so that a frame allocates nothing.
    std::map<BatchKey, std::vector<Instance>, ViewKeyOrder> batches_;
    std::map<std::string, std::vector<Instance>, std::less<>> casters_;
    std::vector<Instance> upload_, uploaded_;  ///< this frame's instances; what the GPU holds
    size_t instanceCapacity_ = 0;              ///< instances the GPU buffer has room for
    std::string modelKey_;  // the key of the model being gathered
    std::vector<std::pair<size_t, size_t>> batchRanges_, casterRanges_;  // first, count into upload_

    // Light and camera of the frame being drawn.
    Vec3 lightDir_{}, lightColor_{}, ambient_{}, sky_{};
    Look backdrop_;
    Mat4 lightViewProj_;
    Quat cameraRotation_{};  // billboards face the camera
};

}  // namespace straddle::render
