/*
 * Draws the on-screen layer with one four-vertex strip per rectangle, picture or text, placed by
 * uniforms instead of a vertex buffer. draw() sets the blending state, walks the canvases and then
 * the overlays, and both paths end in rect() or text(). These ask use() for the shader variant
 * that fits and count each draw call. Texts go through a cache of textures keyed by content, size,
 * weight, wrap width and alignment; draw() numbers the frames, and at its end drops the textures
 * that have gone unused. The GL calls need a current context, in the constructor and destructor as
 * well.
 */
#include "engine/render/ui_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/overlays.h"
#include "engine/text_library.h"
#include "engine/ui_layout.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace straddle::render {

namespace {

/// The text library, for fonts that opened (which needed it loaded).
const TextFunctions& ttf() {
    // The reason for a failure is dropped, and the result is dereferenced unchecked: call this
    // only where a font has already been opened.
    std::string unused;
    return *textFunctions(unused);
}

// The corners come from gl_VertexID: 0 to 3 give (0,0), (1,0), (0,1), (1,1), the order a triangle
// strip needs, so no vertex attributes are read. Pixels map to clip space with y turned over: on
// an 800 by 600 screen the point (200, 0) becomes (-0.5, 1), a quarter of the way along the top
// edge.
const char* kUiVs = R"(
uniform vec4 uRect;    // x, y, width, height in pixels, origin top left
uniform vec2 uScreen;
uniform int uFlipV;
out vec2 vLocal;
out vec2 vUv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vec2 p = uRect.xy + corner * uRect.zw;
    vLocal = corner * uRect.zw;
    vUv = vec2(corner.x, uFlipV == 1 ? 1.0 - corner.y : corner.y);
    gl_Position = vec4(p.x / uScreen.x * 2.0 - 1.0, 1.0 - p.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// One program per kind of rectangle (the #defines of variantHeader): a software rasteriser
// runs both sides of every branch, so a plain panel would pay for the radial fill's arc
// tangent and a picture's lookup. ROUNDED: corners cut by the radius; FILL_LINE, FILL_RADIAL:
// the filled share; TEXTURED: a picture or a text.
const char* kUiFs = R"(
in vec2 vLocal;
in vec2 vUv;
uniform vec4 uRect;
uniform vec4 uColor;
uniform float uRadius;
uniform float uAmount;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
void main() {
    vec2 size = uRect.zw;
    vec2 hs = size * 0.5;
#ifdef ROUNDED
    float r = min(uRadius, min(hs.x, hs.y));
    vec2 q = abs(vLocal - hs) - (hs - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float edge = clamp(0.5 - d, 0.0, 1.0);
#else
    float edge = 1.0;
#endif
#ifdef FILL_LINE
    if (vLocal.x > uAmount * size.x) discard;
#endif
#ifdef FILL_RADIAL
    // Clockwise from twelve o'clock.
    vec2 p = vLocal - hs;
    float a = atan(p.x, -p.y);
    if (a < 0.0) a += 6.2831853;
    if (a > uAmount * 6.2831853) discard;
#endif
    vec4 c = uColor;
#ifdef TEXTURED
    c *= texture(uTex, vUv);
#endif
    fragColor = vec4(c.rgb, c.a * edge);
}
)";

// Fill 0 adds no line, so a plain panel gets an empty header. Fill 2 with a picture and no radius
// gives FILL_RADIAL and TEXTURED. The numbers must match the values of Fill, which rect() casts to
// an index.
std::string variantHeader(int fill, bool textured, bool rounded) {
    std::string h;
    if (fill == 1) h += "#define FILL_LINE\n";
    if (fill == 2) h += "#define FILL_RADIAL\n";
    if (textured) h += "#define TEXTURED\n";
    if (rounded) h += "#define ROUNDED\n";
    return h;
}

// Alpha is multiplied too, so a tint with alpha 0.5 also makes the image half as opaque.
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Weighs the channels by how bright they look to the eye; alpha is ignored. Mid grey gives 0.5 and
// counts as dark, so its text is white; pure green gives 0.59 and gets the dark ink.
bool darkBackground(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b < 0.55f; }

}  // namespace

// Builds all twelve variants up front, so that no shader is compiled in the middle of a frame. The
// first one that fails ends the loop with ready_ still false, which turns draw() into a no-op.
UiRenderer::UiRenderer(TextureCache& textures, std::string fontsDir)
    : textures_(textures), fontsDir_(std::move(fontsDir)) {
    for (int fill = 0; fill < 3; ++fill)
        for (int textured = 0; textured < 2; ++textured)
            for (int rounded = 0; rounded < 2; ++rounded) {
                std::string header = variantHeader(fill, textured != 0, rounded != 0);
                Program& p = programs_[fill][textured][rounded];
                // The defines go in front of the shared body, since the preprocessor must have met
                // them before it reaches the #ifdef blocks.
                p.id = buildProgram(kUiVs, (header + kUiFs).c_str(), error_);
                if (!p.id) return;
                p.rect = glGetUniformLocation(p.id, "uRect");
                p.screen = glGetUniformLocation(p.id, "uScreen");
                p.color = glGetUniformLocation(p.id, "uColor");
                p.radius = glGetUniformLocation(p.id, "uRadius");
                p.amount = glGetUniformLocation(p.id, "uAmount");
                p.flipV = glGetUniformLocation(p.id, "uFlipV");
                // glUniform1i writes to the program in use, so each one is made current before its
                // sampler is set. Unit 0 is the unit that draw() activates, so the sampler needs
                // no further update.
                glUseProgram(p.id);
                glUniform1i(glGetUniformLocation(p.id, "uTex"), 0);
            }
    ready_ = true;
    glGenVertexArrays(1, &vao_);
}

UiRenderer::~UiRenderer() {
    for (auto& [_, t] : texts_) glDeleteTextures(1, &t.texture.id);
    // A font that failed to open is kept as null, and ttf() may be called only once some font has
    // opened; the test covers both.
    for (auto& [_, f] : fonts_)
        if (f) ttf().CloseFont(f);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    for (auto& byFill : programs_)
        for (auto& byTexture : byFill)
            for (Program& p : byTexture)
                if (p.id) glDeleteProgram(p.id);
}

void UiRenderer::draw(int width, int height, DrawCounter& counter) {
    if (!ready_ || width <= 0 || height <= 0) return;
    // Every program keeps the screen size it was given: told again only when it changes.
    bool resized = width != width_ || height != height_;
    // The size is remembered for the next call's comparison. It starts at 0 by 0, which the guard
    // above refuses, so the first real draw counts as a resize and fills uScreen in each program.
    width_ = width;
    height_ = height;
    counter_ = &counter;
    ++frame_;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is mixed by the source alpha, but the alpha channel takes the source whole.
    // Half-opaque paint on an opaque pixel then leaves 0.5 + 1 * 0.5 = 1; with the colour factors
    // it would leave 0.25 + 0.5 = 0.75 and make the target see-through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (resized)
        for (auto& byFill : programs_)
            for (auto& byTexture : byFill)
                for (Program& p : byTexture) {
                    glUseProgram(p.id);
                    glUniform2f(p.screen, static_cast<float>(width), static_cast<float>(height));
                }
    // Programs bound outside use(), as in the loop above, leave its memory of the current one
    // stale; clearing it forces a bind at the next draw.
    current_ = nullptr;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    drawCanvases();
    drawOverlays();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    evictTexts();
}

void UiRenderer::rect(Rect r, Color c, float radius, Fill fill, float amount, const Texture* picture) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    // The amount matters only to a fill: Fill::None draws the whole rectangle whatever is passed.
    if (fill != Fill::None && amount <= 0) return;
    const Program& p = use(static_cast<int>(fill), picture != nullptr, radius > 0);
    glUniform4f(p.rect, r.x, r.y, r.width, r.height);
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    // A variant that does not read a uniform may report location -1 for it, and glUniform ignores
    // that location, so the same calls serve all the variants.
    glUniform1f(p.radius, std::max(radius, 0.0f));
    glUniform1f(p.amount, std::clamp(amount, 0.0f, 1.0f));
    // Pictures are sampled with v turned over: the top edge of the rectangle reads v = 1. Texts
    // pass 0, because their first uploaded row is the top one.
    glUniform1i(p.flipV, 1);
    glBindTexture(GL_TEXTURE_2D, picture ? picture->id : textures_.white().id);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (counter_) ++counter_->calls;
}

void UiRenderer::text(const std::string& s, Rect r, float pixelSize, Color c, Align align, bool bold) {
    if (s.empty() || c.a <= 0 || r.width <= 0) return;
    // Whole pixel sizes keep the number of fonts and cached textures down: 17.6 and 18.2 share
    // size 18.
    int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 400);
    // The wrap width is at least one text size, so a very narrow rectangle still leaves some room:
    // width 5 at 20 pixels wraps at 20 and sticks out.
    int wrap = std::max(static_cast<int>(r.width), px);
    const CachedText* t = renderText(s, px, bold, wrap, align);
    if (!t) return;
    float w = static_cast<float>(t->texture.width), h = static_cast<float>(t->texture.height);
    // With a rectangle 200 wide and a text 80 wide, left starts at 0, centre at 60 and right at
    // 120 from its edge. A text larger than its rectangle is not clipped.
    float x = align == Align::Left ? r.x : align == Align::Right ? r.x + r.width - w : r.x + (r.width - w) / 2;
    float y = r.y + (r.height - h) / 2;
    const Program& p = use(0, true, false);
    // Whole-pixel positions line the texels up with the screen's pixels; a fractional offset could
    // blur the glyphs.
    glUniform4f(p.rect, std::round(x), std::round(y), w, h);
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    glUniform1i(p.flipV, 0);
    glBindTexture(GL_TEXTURE_2D, t->texture.id);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (counter_) ++counter_->calls;
}

const UiRenderer::Program& UiRenderer::use(int fill, bool textured, bool rounded) {
    // The clamp keeps an out-of-range fill inside the table, since drawCanvases() casts that
    // number from a component's field.
    const Program& p = programs_[std::clamp(fill, 0, 2)][textured ? 1 : 0][rounded ? 1 : 0];
    if (&p != current_) {
        glUseProgram(p.id);
        current_ = &p;
    }
    return p;
}

TTF_Font* UiRenderer::font(int px, bool bold) {
    auto key = std::make_pair(px, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    std::string path = (std::filesystem::path(fontsDir_) / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf")).string();
    std::string why;
    const TextFunctions* text = textFunctions(why);
    TTF_Font* f = text ? text->OpenFont(path.c_str(), px) : nullptr;
    if (!f && !fontWarned_) {
        fontWarned_ = true;
        Log::error("cannot open font " + path + ": " + (text ? std::string(TTF_GetError()) : why));
    }
    // A failure is stored as null as well, so a missing file is not tried again at each draw. The
    // log gets one line for the first failure, not one per size.
    fonts_[key] = f;
    return f;
}

// Returns the cached texture for these settings or renders it now; null when the font or the
// rendering fails, which is not cached. The pointer stays good while other texts are added, as map
// nodes do not move, until evictTexts() drops the entry.
const UiRenderer::CachedText* UiRenderer::renderText(const std::string& s, int px, bool bold, int wrap,
                                                      Align align) {
    TextKeyView key{s, px, bold, wrap, static_cast<int>(align)};
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = font(px, bold);
    if (!f) return nullptr;
    // Rendered in white, so that uColor gives the colour when drawing. Colour is therefore no part
    // of the key, and a fading text keeps its one texture.
    SDL_Color white{255, 255, 255, 255};
    int tw = 0, th = 0;
    // A text without line breaks that fits the width takes the plain path. The rest is wrapped,
    // after the font has been shrunk if a single word is too wide.
    bool oneLine = s.find('\n') == std::string::npos && ttf().SizeUTF8(f, s.c_str(), &tw, &th) == 0 && tw <= wrap;
    if (!oneLine) f = fontFittingWords(s, px, bold, wrap);
    if (!f) return nullptr;
    // Fonts are shared by all texts of a size and keep the last alignment set on them, so it is
    // set again before each rendering.
    ttf().SetFontWrappedAlign(f, align == Align::Left ? TTF_WRAPPED_ALIGN_LEFT
                               : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* surface = oneLine ? ttf().RenderUTF8_Blended(f, s.c_str(), white)
                                   : ttf().RenderUTF8_Blended_Wrapped(f, s.c_str(), white, static_cast<Uint32>(wrap));
    if (!surface) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return nullptr;
    // Rows may be padded: copy them tight before the upload.
    std::vector<unsigned char> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int row = 0; row < rgba->h; ++row)
        std::copy_n(static_cast<unsigned char*>(rgba->pixels) + row * rgba->pitch, rgba->w * 4,
                    pixels.data() + static_cast<size_t>(row) * rgba->w * 4);
    CachedText t;
    t.texture = uploadRgba(pixels.data(), rgba->w, rgba->h, false);
    t.lastUsed = frame_;
    SDL_FreeSurface(rgba);
    // The key holds the size asked for, not the shrunken one, so the next lookup with the same
    // arguments finds this entry.
    return &texts_.emplace(TextKey{s, px, bold, wrap, static_cast<int>(align)}, t).first->second;
}

namespace {
// Splits at spaces and line breaks, where wrapping may break a line. Runs of separators give empty
// words, which are skipped, and a word that cannot be measured counts as width 0.
int widestWord(TTF_Font* f, const std::string& s) {
    int widest = 0;
    size_t begin = 0;
    while (begin < s.size()) {
        size_t end = s.find_first_of(" \n", begin);
        if (end == std::string::npos) end = s.size();
        int w = 0, h = 0;
        if (end > begin && ttf().SizeUTF8(f, s.substr(begin, end - begin).c_str(), &w, &h) == 0)
            widest = std::max(widest, w);
        begin = end + 1;
    }
    return widest;
}
}  // namespace

TTF_Font* UiRenderer::fontFittingWords(const std::string& s, int px, bool bold, int wrap) {
    TTF_Font* f = font(px, bold);
    // Glyph widths grow about in proportion to the size, so one step lands close; the loop
    // takes the rest a pixel at a time (a few steps at most).
    for (int widest = f ? widestWord(f, s) : 0; f && widest > wrap && px > 4; widest = widestWord(f, s)) {
        // Size 40 with a word 130 wide and room for 100 goes to 40 * 100 / 130 = 30. Taking at
        // most px - 1 makes each round shrink, so the loop ends, at size 4 at the latest, even if
        // the word is still too wide. The divisor exceeds wrap here, so it is not zero.
        px = std::max(4, std::min(px - 1, px * wrap / widest));
        f = font(px, bold);
    }
    return f;
}

void UiRenderer::evictTexts() {
    // A text that changes every frame (a timer) leaves a trail of old textures; drop them soon.
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last drawn in frame 10 goes in frame 41. Those drawn in this frame have age 0 and
        // stay.
        if (frame_ - it->second.lastUsed > 30) {
            glDeleteTextures(1, &it->second.texture.id);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void UiRenderer::drawCanvases() {
    uiDrawList(drawList_);
    for (GameObject* o : drawList_) {
        if (!o->activeInHierarchy()) continue;
        auto* image = o->getComponent<UIImage>();
        auto* label = o->getComponent<UIText>();
        // Objects with nothing to show are dropped before their rectangle and scale are worked
        // out.
        if (!(image && image->enabled()) && !(label && label->enabled())) continue;
        Rect r = UI::screenRect(*o);
        float s = uiScaleOf(*o);
        if (image && image->enabled()) {
            Color c = image->color;
            // Being not interactable wins over being pressed. A disabled Button component leaves
            // the image's colour untouched.
            if (auto* b = o->getComponent<Button>(); b && b->enabled())
                c = times(c, !b->interactable ? b->disabledTint : b->pressed() ? b->pressedTint : Color{});
            const Texture* picture = image->image.empty() ? nullptr : &textures_.get(image->image);
            // The component's fill number must agree with Fill, as its align must with Align. The
            // label comes after the image, so it lies on top of it.
            rect(r, c, image->cornerRadius * s, static_cast<Fill>(image->fill), image->fillAmount, picture);
        }
        if (label && label->enabled())
            text(label->text, r, label->fontSize * s, label->color, static_cast<Align>(label->align), label->bold);
    }
}

void UiRenderer::drawOverlays() {
    for (const Overlay& o : overlays()) {
        rect(o.rect, o.color, 0, Fill::None, 1, nullptr);
        Color ink = darkBackground(o.color) ? Color{1, 1, 1, 1} : Color{0.08f, 0.08f, 0.1f, 1};
        float titlePx = std::clamp(o.rect.height * 0.12f, 16.0f, 72.0f);
        // Low banners get a larger share of their height: 100 pixels give a title of 34, where the
        // first rule would give 16. A height of 600 gives 72, the upper limit.
        if (o.rect.height < 160) titlePx = std::clamp(o.rect.height * 0.34f, 14.0f, 40.0f);
        if (o.detail.empty()) {
            text(o.title, o.rect, titlePx, ink, Align::Center, true);
        } else {
            // At a height of 200 the title is centred in 0 to 116 and the detail in 100 to 180, so
            // their middles lie at 58 and 140. The bands may overlap, because each text is centred
            // in its own.
            Rect top = o.rect, bottom = o.rect;
            top.height = o.rect.height * 0.58f;
            bottom.y = o.rect.y + o.rect.height * 0.5f;
            bottom.height = o.rect.height * 0.4f;
            text(o.title, top, titlePx, ink, Align::Center, true);
            text(o.detail, bottom, titlePx * 0.55f, ink, Align::Center, false);
        }
        if (o.hasCloseBox) {
            Rect box = closeBoxOf(o);
            // A radius of half the width makes a square box a disc. The darker disc drawn over it,
            // 3 pixels smaller on each side, leaves a light ring.
            rect(box, {1, 1, 1, 0.95f}, box.width / 2, Fill::None, 1, nullptr);
            Rect inner{box.x + 3, box.y + 3, box.width - 6, box.height - 6};
            rect(inner, {0.1f, 0.1f, 0.12f, 0.9f}, inner.width / 2, Fill::None, 1, nullptr);
            text("\xC3\x97", inner, inner.height * 0.8f, {1, 1, 1, 1}, Align::Center, true);  // U+00D7
        }
    }
}

}  // namespace straddle::render
