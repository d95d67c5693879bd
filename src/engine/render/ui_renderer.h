#pragma once
// Draws the on-screen layer: the canvases' images, texts and buttons, then the services'
// overlays above everything. Texts are rendered with SDL_ttf and kept as textures while shown.

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/gl_util.h"
#include "engine/render/view_key_order.h"
#include "platform/math.h"

typedef struct _TTF_Font TTF_Font;

namespace straddle {
class GameObject;
}

namespace straddle::render {

enum class Fill { None = 0, Horizontal = 1, Radial = 2 };
enum class Align { Left = 0, Center = 1, Right = 2 };

class UiRenderer {
public:
    UiRenderer(TextureCache& textures, std::string fontsDir);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    const std::string& error() const { return error_; }

    /// Draws the canvases of the current runtime in order, then the overlays.
    void draw(int width, int height, DrawCounter& counter);

    /// A rectangle in screen pixels (origin top left).
    void rect(Rect r, Color c, float cornerRadius, Fill fill, float amount, const Texture* picture);
    /// A text inside a rectangle, wrapped at its width and centred vertically.
    void text(const std::string& text, Rect r, float pixelSize, Color c, Align align, bool bold);

private:
    struct CachedText {
        Texture texture;
        long long lastUsed = 0;
    };
    using TextKey = std::tuple<std::string, int, bool, int, int>;  // text, px, bold, wrap width, align
    using TextKeyView = std::tuple<std::string_view, int, bool, int, int>;

    void drawCanvases();
    void drawOverlays();
    TTF_Font* font(int pixelSize, bool bold);
    const CachedText* renderText(const std::string& text, int px, bool bold, int wrapWidth, Align align);
    /// The font at `px`, or smaller until the text's widest word fits `wrapWidth`: wrapping
    /// breaks lines between words, never inside one ("LOWERIN" / "G").
    TTF_Font* fontFittingWords(const std::string& text, int px, bool bold, int wrapWidth);
    void evictTexts();

    TextureCache& textures_;
    std::string fontsDir_;
    std::string error_;
    struct Program {
        GLuint id = 0;
        GLint rect = -1, screen = -1, color = -1, radius = -1, amount = -1, flipV = -1;
    };
    /// The program for a rectangle of this kind, made current.
    const Program& use(int fill, bool textured, bool rounded);
    Program programs_[3][2][2];  // [fill][textured][rounded]
    const Program* current_ = nullptr;
    bool ready_ = false;
    GLuint vao_ = 0, vbo_ = 0;
    int width_ = 0, height_ = 0;
    DrawCounter* counter_ = nullptr;
    long long frame_ = 0;
    std::vector<GameObject*> drawList_;  // kept from frame to frame so that drawing allocates nothing
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<TextKey, CachedText, ViewKeyOrder> texts_;  ///< looked up without copying the text
    bool fontWarned_ = false;
};

}  // namespace straddle::render
