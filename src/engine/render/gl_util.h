#pragma once
// Small OpenGL helpers: shader programs written in the subset that both GLSL 3.30 core and
// GLSL ES 3.00 accept, and a cache of PNG textures from assets/images.

#include <epoxy/gl.h>

#include <map>
#include <string>

namespace straddle::render {

/// Compiles and links a program; the version line is prepended here so that one source serves
/// desktop GL and GLES. Returns 0 with the compiler's words in `error`.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

/// Counts draw calls for --stats.
struct DrawCounter {
    int calls = 0;
};

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
    float mean[3] = {1, 1, 1};  ///< the picture's average colour (what a far-off surface shows)
};

/// Pictures under assets/images, loaded once. A missing or broken picture is reported once and
/// drawn as plain white (the colour still shows).
class TextureCache {
public:
    explicit TextureCache(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    const Texture& get(const std::string& name);
    const Texture& white();

private:
    std::string assetsDir_;
    std::map<std::string, Texture> loaded_;
    Texture white_;
};

/// Uploads RGBA8 pixels (rows bottom first) as a mipmapped, repeating texture.
Texture uploadRgba(const unsigned char* pixels, int width, int height, bool mipmaps);

}  // namespace straddle::render
