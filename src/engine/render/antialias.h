#pragma once
// Anti-aliasing a software rasteriser can afford: the scene is drawn into a texture and one
// full-screen pass (fast approximate anti-aliasing on luma edges) writes it to the screen.
// The UI is drawn afterwards, straight to the screen, so its text stays crisp.

#include "engine/render/gl_util.h"
#include "engine/render/quality.h"

namespace straddle::render {

class Antialias {
public:
    Antialias();
    ~Antialias();
    Antialias(const Antialias&) = delete;
    Antialias& operator=(const Antialias&) = delete;

    /// False when the pass cannot be had here (then the scene is drawn straight to the screen).
    bool ready() const { return program_ != 0; }
    /// The framebuffer to draw the scene into for a frame of this size (made or resized here).
    GLuint target(int width, int height);
    /// Writes the scene's texture to the default framebuffer through the filter: the nine-tap
    /// one, or in the light tier a five-tap one that fetches without filtering. A texture smaller
    /// than the screen (the scene drawn at a lower scale) is stretched over it, filtered and not
    /// anti-aliased: the stretching softens its edges already, and a slow frame is why it is small.
    void resolve(int width, int height, DrawCounter& counter, Quality quality = Quality::Full);

private:
    void release();

    GLuint program_ = 0, lightProgram_ = 0, upsampleProgram_ = 0, vao_ = 0;
    GLint sceneAt_ = -1, texelAt_ = -1, lightSceneAt_ = -1, upsampleSceneAt_ = -1;  // looked up once: each lookup leaves the browser's sandbox
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace straddle::render
