/*
 * Compiles shader programs, uploads pixel data as textures, and caches pictures by name.
 * TextureCache::get() decodes a file, hands it to uploadRgba() and keeps the result, failures
 * included, until the cache is destroyed. The cache owns its GL textures, so a context must be
 * current when it is used and when it is destroyed.
 */
#include "engine/render/gl_util.h"

#include <stb_image.h>

#include <filesystem>
#include <vector>

#include "platform/engine.h"

namespace straddle::render {

namespace {
GLuint compile(GLenum kind, const char* source, std::string& error) {
    // The version line must come before everything else in a shader. GLSL ES has no default
    // precision for floats in fragment shaders or for shadow samplers, so both are declared here.
    const char* header = epoxy_is_desktop_gl()
                             ? "#version 330 core\n"
                             : "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
    const char* parts[] = {header, source};
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint buildProgram(const char* vs, const char* fs, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) { glDeleteShader(v); return 0; }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

Texture uploadRgba(const unsigned char* pixels, int w, int h, bool mipmaps) {
    Texture t;
    t.width = w;
    t.height = h;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // This is context state and stays at 1 for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    // Without mipmaps the edges are clamped rather than repeated. The new texture is left bound to
    // the active unit.
    GLint wrap = mipmaps ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return t;
}

TextureCache::~TextureCache() {
    // Failed names hold a copy of white_ with the same id, so it is skipped here and deleted once
    // below.
    for (auto& [_, t] : loaded_)
        if (t.id && t.id != white_.id) glDeleteTextures(1, &t.id);
    if (white_.id) glDeleteTextures(1, &white_.id);
}

const Texture& TextureCache::white() {
    // Made on first use, so the constructor itself needs no GL context.
    if (!white_.id) {
        const unsigned char px[4] = {255, 255, 255, 255};
        white_ = uploadRgba(px, 1, 1, false);
    }
    return white_;
}

// The returned reference stays valid as more pictures load, because std::map does not move its
// entries.
const Texture& TextureCache::get(const std::string& name) {
    auto it = loaded_.find(name);
    if (it != loaded_.end()) return it->second;
    // Names are file stems under images/; a name that climbs out of the folder is refused.
    std::filesystem::path path = std::filesystem::path(assetsDir_) / "images" / (name + ".png");
    bool safe = name.find("..") == std::string::npos && !name.empty() && name[0] != '/';
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = nullptr;
    if (safe) {
        // Image files start at the top row while GL takes the first row as the bottom. The flag is
        // global to stb_image and stays set.
        stbi_set_flip_vertically_on_load(1);
        // Asks for four channels whatever the file has, to match the RGBA upload; n receives the
        // file's own count.
        pixels = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    }
    Texture t;
    if (pixels) {
        t = uploadRgba(pixels, w, h, true);
        double sum[3] = {0, 0, 0};
        for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i)
            for (int c = 0; c < 3; ++c) sum[c] += pixels[i * 4 + c];
        // Red values of 255 and 0 in a 2x1 picture give 255 / (255 * 2) = 0.5. Alpha is ignored,
        // so transparent pixels weigh as much as opaque ones.
        for (int c = 0; c < 3; ++c) t.mean[c] = static_cast<float>(sum[c] / (255.0 * w * h));
        stbi_image_free(pixels);
    } else {
        Log::error("image \"" + name + "\" not found or unreadable (" + path.string() + ")");
        t = white();
    }
    // Stored after a failure too, so the same bad name is neither read nor logged again.
    return loaded_.emplace(name, t).first->second;
}

}  // namespace straddle::render
