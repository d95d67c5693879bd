// The desktop window: SDL2 with an OpenGL 3.3 core context (GLES 3.0 where that is all there
// is), the renderers, input from keyboard, mouse, touch and game controllers, and the sound
// device.
#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "engine/audio_device.h"
#include "engine/frame_pacer.h"
#include "engine/overlays.h"
#include "engine/render/antialias.h"
#include "engine/render/resolution.h"
#include "engine/render/quality.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/ui_renderer.h"
#include "engine/runtime.h"
#include "engine/text_library.h"
#include "engine/window.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace straddle {

namespace {

using Clock = std::chrono::steady_clock;
// Share of full deflection read as rest, about 5898 of 32767 raw units; stick() also subtracts it,
// so a change moves the whole response curve.
constexpr float kStickDeadZone = 0.18f;

// Works on keycodes, which follow the keyboard layout rather than the physical position. A key
// that maps to None is dropped by handle() before it reaches the input or heldKeys_, so a new key
// needs a case here first.
Key keyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_TAB: return Key::Tab;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
        case SDLK_SPACE: return Key::Space;
        case SDLK_r: return Key::R;
        case SDLK_w: return Key::W;
        case SDLK_a: return Key::A;
        case SDLK_s: return Key::S;
        case SDLK_d: return Key::D;
        case SDLK_p: return Key::P;
        default: return Key::None;
    }
}

// Buttons without a case become None, which handle() ignores.
PadButton padButtonOf(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return PadButton::None;
    }
}

// Rescales what lies beyond the dead zone, so the output grows from 0 at its edge to 1 at full
// push instead of jumping to 0.18. Raw 16384 is about 0.5 and gives (0.5 - 0.18) / 0.82 = 0.39.
// The clamp is for -32768, which would otherwise come out just below -1.
float stick(Sint16 raw) {
    float v = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
    if (std::abs(v) < kStickDeadZone) return 0;
    return (v - std::copysign(kStickDeadZone, v)) / (1 - kStickDeadZone);
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) ;
    return v[std::min(v.size() - 1, i == 0 ? 0 : i - 1)];
}

class SdlWindow final : public Window {
public:
    ~SdlWindow() override;
    bool init(const WindowOptions& options, std::string& error);

    bool pumpEvents(Runtime& runtime) override;
    void render(Runtime& runtime) override;
    bool screenshot(const std::string& path) override;
    void openUrl(std::string_view address) override;
    std::string stats() const override;
    void pace(int targetFps) override;

private:
    void handle(const SDL_Event& e, Runtime& rt);
    void pointer(Runtime& rt, int id, Vec2 point, bool down);
    void controllerAxes(Runtime& rt);
    void wentToBackground(Runtime& rt);
    void updateSize(Runtime& rt);
    Vec2 mousePixels(int x, int y) const;
    /// `scale`: the 3D pass's share of the drawable's width and height (the UI is drawn at full size).
    void drawFrame(Runtime& rt, render::DrawCounter& counter, float scale);
    void warmTextures(Runtime& rt);

    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    bool videoUp_ = false, ttfUp_ = false, controllersUp_ = false;
    std::unique_ptr<render::TextureCache> textures_;
    std::unique_ptr<render::SceneRenderer> scene_;
    std::unique_ptr<render::Antialias> antialias_;
    /// The saved option (on unless the player turned it off) and a pass that works here.
    bool antialiasOn() const { return antialias_->ready() && Settings::getInt(kAntialiasKey, 1) != 0; }
    std::unique_ptr<render::UiRenderer> ui_;
    render::ResolutionChooser resolution_;
    std::string renderer_;       // GL_RENDERER, for the quality tier
    std::string forcedQuality_;  // STRADDLE_QUALITY
    int width_ = 0, height_ = 0;  // drawable pixels

    Runtime* runtime_ = nullptr;
    Clock::time_point frameStart_{};
    bool frameOpen_ = false;
    std::vector<double> frameMs_;
    double scaleSum_ = 0;  // of the frames timed, for the mean scale in stats()
    std::vector<int> drawCalls_;
    FramePacer pacer_;
    Clock::duration displayPeriod_ = std::chrono::microseconds(16667);
    Clock::time_point lastSwap_{};
    Scene* warmedScene_ = nullptr;
    double warmedSceneStart_ = -1;

    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    // Maps SDL's finger ids to small pointer ids counted from 1; pointer 0 is the mouse.
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    std::set<int> swallowed_;  // pointers whose press went to an overlay
    // What the input was last told is down, kept so that wentToBackground() can release it.
    std::set<Key> heldKeys_;
    std::set<PadButton> heldPadButtons_;
    bool mouseHeld_ = false;
    Vec2 lastMouse_{};
    // Leaving can raise several events in a row, such as focus lost and then minimized; the first
    // one is acted on and the rest are ignored until the window is back.
    bool backgroundHandled_ = false;
    bool touchScreen_ = false;
    bool screenshotsOnly_ = false;
};

// The order matters: GL objects are freed while their context exists, with the texture cache after
// the renderers built on it, then the context, then its window, and the SDL subsystems last.
SdlWindow::~SdlWindow() {
    ui_.reset();
    scene_.reset();
    antialias_.reset();
    textures_.reset();
    audio::closeDevice();
    for (auto& [_, p] : pads_) SDL_GameControllerClose(p);
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    if (ttfUp_) {
        // ttfUp_ is set only once textFunctions() has returned a table, so the pointer is used
        // unchecked and the reason is not read.
        std::string unused;
        textFunctions(unused)->Quit();
    }
    if (controllersUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {
std::string rendererName() {
#ifdef __EMSCRIPTEN__
    // A browser reports "WebKit WebGL" or the like as GL_RENDERER; the rasteriser behind it
    // (SwiftShader, say) only under the debug extension's unmasked name, where the browser has it.
    constexpr GLenum kUnmaskedRenderer = 0x9246;
    emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), "WEBGL_debug_renderer_info");
    if (const char* unmasked = reinterpret_cast<const char*>(glGetString(kUnmaskedRenderer))) return unmasked;
    // Where the browser doesn't know the unmasked name, the query above leaves a GL error; it is
    // drained here so that a later glGetError doesn't report it as its own.
    while (glGetError() != GL_NO_ERROR) {
    }
#endif
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Building a std::string from a null pointer is undefined, hence the empty name.
    return name ? name : "";
}
}  // namespace

bool SdlWindow::init(const WindowOptions& o, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) { error = SDL_GetError(); return false; }
    videoUp_ = true;
    controllersUp_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    auto attempt = [&](int profile, int major, int minor, int samples) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                   flags);
        if (!window_) return false;
        gl_ = SDL_GL_CreateContext(window_);
        if (gl_) return true;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    };
    // Multisampling smooths the low-poly edges; STRADDLE_MSAA=0 turns it off on slow renderers.
    const char* msaa = std::getenv("STRADDLE_MSAA");
    int samples = msaa ? std::clamp(std::atoi(msaa), 0, 16) : 4;
    if (!(samples > 0 && attempt(SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, samples)) &&
        !attempt(SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, 0) &&
        !attempt(SDL_GL_CONTEXT_PROFILE_ES, 3, 0, 0)) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    // Read once: a context made again below is on the same renderer.
    renderer_ = rendererName();
    const bool software = render::isSoftwareRenderer(renderer_);
    // A software rasteriser pays for every sample: unless asked for, it draws without them.
    if (!msaa && samples > 0 && software) {
        SDL_GL_DeleteContext(gl_);
        SDL_DestroyWindow(window_);
        gl_ = nullptr;
        window_ = nullptr;
        if (!attempt(SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, 0) && !attempt(SDL_GL_CONTEXT_PROFILE_ES, 3, 0, 0)) {
            error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
            return false;
        }
    }
    // A software rasteriser presents without waiting for the display: its frames are paced by
    // sleeping. Elsewhere the swap waits, unless the first swaps show that it does not.
    pacer_.setVsyncAsked(SDL_GL_SetSwapInterval(1) == 0 && !software);
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate >= 24)
        displayPeriod_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / mode.refresh_rate));
    frameMs_.reserve(1 << 14);
    drawCalls_.reserve(1 << 14);
    std::string textWhy;
    const TextFunctions* text = textFunctions(textWhy);
    if (text && text->Init() == 0) ttfUp_ = true;
    else Log::error("text rendering unavailable: " + (text ? std::string(TTF_GetError()) : textWhy));

    textures_ = std::make_unique<render::TextureCache>(o.assetsDir);
    scene_ = std::make_unique<render::SceneRenderer>(*textures_);
    if (!scene_->error().empty()) { error = "renderer: " + scene_->error(); return false; }
    antialias_ = std::make_unique<render::Antialias>();
    const char* quality = std::getenv("STRADDLE_QUALITY");
    forcedQuality_ = quality ? quality : "";
    // Built for the tier the renderer gets, so that the first frame does not build them again;
    // the saved option is read with each frame.
    scene_->setQuality(render::chooseQuality(renderer_, -1, quality));
    ui_ = std::make_unique<render::UiRenderer>(*textures_, (std::filesystem::path(o.assetsDir) / "fonts").string());
    if (!ui_->error().empty()) { error = "UI renderer: " + ui_->error(); return false; }

    std::string why;
    if (!audio::openDevice(o.assetsDir, why)) Log::info("no sound: " + why);
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    touchScreen_ = SDL_GetNumTouchDevices() > 0;
    const char* draw = std::getenv("STRADDLE_DRAW");
    screenshotsOnly_ = draw && std::string(draw) == "screenshots";
    resolution_ = render::ResolutionChooser(std::chrono::duration<double, std::milli>(displayPeriod_).count());
    float fixed = 0;
    if (!render::ResolutionChooser::parse(std::getenv("STRADDLE_RESOLUTION"), fixed))
        Log::error(std::string("STRADDLE_RESOLUTION: not a scale from 0 to 1 nor \"auto\": ") +
                   std::getenv("STRADDLE_RESOLUTION") + "; chosen from frame times");
    resolution_.fix(fixed);
    return true;
}

// Mouse events come in window units, while the input works in drawable pixels. On a high-DPI
// display with a 1280 wide window and a 2560 wide drawable, x 100 becomes 200. The max() avoids a
// division by zero for a window without area.
Vec2 SdlWindow::mousePixels(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    return {x * static_cast<float>(width_) / std::max(ww, 1), y * static_cast<float>(height_) / std::max(wh, 1)};
}

void SdlWindow::updateSize(Runtime& rt) {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    rt.input().setScreenSize(width_, height_);
    if (touchScreen_) rt.input().setTouchScreen(true);
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    float drawablePerWindow = static_cast<float>(width_) / static_cast<float>(std::max(ww, 1));
#ifdef __EMSCRIPTEN__
    // A browser tells no physical size: a CSS pixel is about 1/160 inch on a phone or tablet
    // (what their pixel ratios are chosen for) and 1/96 on a desktop. The page passes the safe
    // area (env(safe-area-inset-*)) in CSS pixels; one call a frame reads all four.
    static const double cssPerInch = EM_ASM_DOUBLE({ return matchMedia('(pointer: coarse)').matches ? 160 : 96; });
    rt.input().setDpi(static_cast<float>(cssPerInch) * drawablePerWindow);
    float css[4] = {};
    EM_ASM({  // no commas outside brackets: the macro would split its code there
        var s = Module.safeArea || {};
        HEAPF32[($0 >> 2) + 0] = s.left || 0;
        HEAPF32[($0 >> 2) + 1] = s.top || 0;
        HEAPF32[($0 >> 2) + 2] = s.right || 0;
        HEAPF32[($0 >> 2) + 3] = s.bottom || 0;
    }, css);
    rt.input().setSafeArea({css[0] * drawablePerWindow, css[1] * drawablePerWindow, css[2] * drawablePerWindow,
                            css[3] * drawablePerWindow});
#else
    // Drawable pixels per inch: the display's DPI times the drawable-to-window ratio.
    float ddpi = 0;
    int index = SDL_GetWindowDisplayIndex(window_);
    if (index >= 0 && SDL_GetDisplayDPI(index, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        rt.input().setDpi(ddpi * drawablePerWindow);
#endif
}

bool SdlWindow::pumpEvents(Runtime& rt) {
    runtime_ = &rt;
    frameStart_ = Clock::now();
    frameOpen_ = true;
    // Before the events, since pointer positions are scaled by width_ and height_.
    updateSize(rt);
    SDL_Event e;
    bool open = true;
    // The queue is emptied even after a quit event, so the input still gets the releases that
    // follow it.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        else handle(e, rt);
    }
    return open;
}

/// While a kept run plays, the player's input is not the game's: the back key (Esc, the
/// controller's B) ends the watching, the rest is dropped.
bool watchingTakes(const SDL_Event& e, Runtime& rt) {
    if (!rt.watching()) return false;
    switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) rt.stopWatching();
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) rt.stopWatching();
            return true;
        case SDL_KEYUP: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN: case SDL_FINGERUP: case SDL_FINGERMOTION: case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return true;
        default:
            return false;
    }
}

void SdlWindow::handle(const SDL_Event& e, Runtime& rt) {
    InputState& in = rt.input();
    if (watchingTakes(e, rt)) return;
    switch (e.type) {
        case SDL_WINDOWEVENT:
#ifdef __EMSCRIPTEN__
            // A browser tab that goes out of sight (another tab, the phone's home screen) is hidden.
            if (e.window.event == SDL_WINDOWEVENT_HIDDEN) { wentToBackground(rt); break; }
            if (e.window.event == SDL_WINDOWEVENT_SHOWN) { backgroundHandled_ = false; break; }
#endif
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                wentToBackground(rt);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                backgroundHandled_ = false;
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                updateSize(rt);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            wentToBackground(rt);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            backgroundHandled_ = false;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            bool down = e.type == SDL_KEYDOWN;
            if (e.key.keysym.sym == SDLK_F9) {
                if (down && rt.hooks().recordKey) rt.hooks().recordKey();
                break;
            }
            if (e.key.keysym.sym == SDLK_F11) {
                if (down) {
                    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                }
                break;
            }
            Key k = keyOf(e.key.keysym.sym);
            if (k == Key::None) break;
            in.keyEvent(k, down);
            if (down) heldKeys_.insert(k); else heldKeys_.erase(k);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            lastMouse_ = mousePixels(e.button.x, e.button.y);
            mouseHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
            pointer(rt, 0, lastMouse_, mouseHeld_);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            lastMouse_ = mousePixels(e.motion.x, e.motion.y);
            if (mouseHeld_) in.touchMove(0, lastMouse_);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            in.setTouchScreen(true);
            Vec2 p{e.tfinger.x * width_, e.tfinger.y * height_};
            auto it = fingers_.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (it == fingers_.end()) it = fingers_.emplace(e.tfinger.fingerId, nextFinger_++).first;
                pointer(rt, it->second, p, true);
            } else if (it != fingers_.end()) {
                if (e.type == SDL_FINGERMOTION) {
                    in.touchMove(it->second, p);
                } else {
                    pointer(rt, it->second, p, false);
                    fingers_.erase(it);
                    if (fingers_.empty()) nextFinger_ = 1;
                }
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                controllerAxes(rt);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            controllerAxes(rt);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            PadButton b = padButtonOf(e.cbutton.button);
            if (b == PadButton::None) break;
            in.padButtonEvent(b, down);
            if (down) heldPadButtons_.insert(b); else heldPadButtons_.erase(b);
            break;
        }
        default:
            break;
    }
}

void SdlWindow::pointer(Runtime& rt, int id, Vec2 p, bool down) {
    // Overlays sit above the game: a tap on a close box goes to its owner, and a tap anywhere
    // else on an overlay stops there too (with its release).
    if (down) {
        bool onOverlay = false;
        // Coverage is tested before tapOverlays(), so it describes the overlays as they were at
        // the press. tapOverlays() stands first in the condition below and so runs for every
        // press, covered or not.
        for (const Overlay& o : overlays()) onOverlay = onOverlay || o.rect.contains(p);
        if (tapOverlays(p) || onOverlay) {
            swallowed_.insert(id);
            return;
        }
        rt.input().touchEvent(id, p, true);
        return;
    }
    // The press never reached the game, so its release must not either; erase() also frees the id
    // for the next press.
    if (swallowed_.erase(id)) return;
    rt.input().touchEvent(id, p, false);
}

void SdlWindow::controllerAxes(Runtime& rt) {
    // Every connected controller counts as one: per axis, the one pushed furthest wins.
    constexpr std::pair<SDL_GameControllerAxis, PadAxis> kAxes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, PadAxis::LeftX},   {SDL_CONTROLLER_AXIS_LEFTY, PadAxis::LeftY},
        {SDL_CONTROLLER_AXIS_RIGHTX, PadAxis::RightX}, {SDL_CONTROLLER_AXIS_RIGHTY, PadAxis::RightY},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, PadAxis::TriggerLeft},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PadAxis::TriggerRight},
    };
    // Polls the current state of each pad instead of using the event's value, so one pass serves
    // both motion and removal. With no pads left, every axis falls to 0.
    for (auto [sdlAxis, axis] : kAxes) {
        float value = 0;
        for (auto& [_, pad] : pads_) {
            Sint16 raw = SDL_GameControllerGetAxis(pad, sdlAxis);
            bool trigger = axis == PadAxis::TriggerLeft || axis == PadAxis::TriggerRight;
            float v = trigger ? std::clamp(raw / 32767.0f, 0.0f, 1.0f) : stick(raw);
            // Triggers get a small cut-off and no rescaling: raw 1600 is 0.049 and becomes 0,
            // while 0.05 and above pass unchanged.
            if (trigger && v < 0.05f) v = 0;
            // Compared by size with the sign kept: -0.6 on one pad beats 0.4 on another. On a tie
            // the earlier pad stays.
            if (std::abs(v) > std::abs(value)) value = v;
        }
        // Sends changes only, so a resting stick causes no events.
        if (value != rt.input().padAxis(axis)) rt.input().padAxisEvent(axis, value);
    }
}

// The releases go out before App::enterBackground(), so the scene reacts with nothing held any
// more.
void SdlWindow::wentToBackground(Runtime& rt) {
    if (backgroundHandled_) return;
    backgroundHandled_ = true;
    InputState& in = rt.input();
    // Let go of whatever was held, so that nothing stays pressed while the player is away.
    for (Key k : heldKeys_) in.keyEvent(k, false);
    heldKeys_.clear();
    for (PadButton b : heldPadButtons_) in.padButtonEvent(b, false);
    heldPadButtons_.clear();
    if (mouseHeld_) {
        mouseHeld_ = false;
        // Goes through pointer(), so a press that an overlay took is cleared from swallowed_ and
        // not sent to the game as a lone release.
        pointer(rt, 0, lastMouse_, false);
    }
    // The lift is reported at a point off the screen, not where the finger last was.
    for (auto& [_, id] : fingers_) pointer(rt, id, {-1, -1}, false);
    fingers_.clear();
    // The scene decides what going away means: a mission in play pauses through its pause
    // button's path; menus do nothing.
    App::enterBackground();
}

void SdlWindow::drawFrame(Runtime& rt, render::DrawCounter& counter, float scale) {
    Runtime* previous = Runtime::current();
    (void)previous;
    rt.input().setScreenSize(width_, height_);
    scene_->setQuality(render::chooseQuality(renderer_, Settings::getInt(kQualityKey, -1),
                                             forcedQuality_.empty() ? nullptr : forcedQuality_.c_str()));
    int sceneWidth = std::max(1, static_cast<int>(std::lround(width_ * scale)));
    int sceneHeight = std::max(1, static_cast<int>(std::lround(height_ * scale)));
    bool scaled = (sceneWidth != width_ || sceneHeight != height_) && antialias_->ready();
    if (!scaled) sceneWidth = width_, sceneHeight = height_;
    GLuint target = antialiasOn() || scaled ? antialias_->target(sceneWidth, sceneHeight) : 0;
    if (!target) sceneWidth = width_, sceneHeight = height_;
    scene_->draw(sceneWidth, sceneHeight, counter, target);
    if (target) antialias_->resolve(width_, height_, counter, scene_->quality());
    ui_->draw(width_, height_, counter);
}

void SdlWindow::warmTextures(Runtime& rt) {
    // Clock time at which the scene began: 30 on the clock and 5 since the start give 25. A reload
    // changes it even if the scene pointer is the same.
    double sceneStart = rt.gameClock() - rt.sinceSceneStart();
    if (rt.scene() == warmedScene_ && sceneStart == warmedSceneStart_) return;
    warmedScene_ = rt.scene();
    warmedSceneStart_ = sceneStart;
    // Every image the scene may show, hidden panels included, is read on the frame that loaded
    // it rather than on the frame a panel first appears, where it would stall that frame.
    auto warm = [&](const std::unique_ptr<GameObject>& o) {
        for (auto& c : o->components()) {
            // Points into the component, so no string is copied; it stays null for components that
            // carry no image.
            const std::string* name = nullptr;
            if (auto* m = dynamic_cast<MeshRenderer*>(c.get())) name = &m->texture;
            else if (auto* sprite = dynamic_cast<SpriteRenderer*>(c.get())) name = &sprite->image;
            else if (auto* image = dynamic_cast<UIImage*>(c.get())) name = &image->image;
            if (name && !name->empty()) textures_->get(*name);
        }
    };
    if (rt.scene())
        for (auto& o : rt.scene()->objects()) warm(o);
    // Persistent objects are not part of the scene's list and need their own pass.
    for (auto& o : rt.persistentObjects()) warm(o);
}

void SdlWindow::render(Runtime& rt) {
    runtime_ = &rt;
    // Nobody watches an unattended offscreen run (scripts/play without a display): with
    // STRADDLE_DRAW=screenshots only the screenshots are drawn, each from the state it shows.
    if (screenshotsOnly_) return;
    warmTextures(rt);
    render::DrawCounter counter;
    drawFrame(rt, counter, resolution_.scale());
    Clock::time_point drawn = Clock::now();
    SDL_GL_SwapWindow(window_);
    Clock::time_point swapped = Clock::now();
    if (lastSwap_ != Clock::time_point{}) pacer_.noteSwapInterval(swapped - lastSwap_, displayPeriod_);
    lastSwap_ = swapped;
    drawCalls_.push_back(counter.calls);
    if (frameOpen_) {
        frameMs_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - frameStart_).count());
        frameOpen_ = false;
        scaleSum_ += resolution_.scale();
        double workMs = std::chrono::duration<double, std::milli>(drawn - frameStart_).count();
        resolution_.note(frameMs_.back(), pacer_.vsyncHolds() ? workMs : frameMs_.back());
    }
}

bool SdlWindow::screenshot(const std::string& path) {
    // The state has not moved since the last frame was shown: drawing it again without
    // presenting gives the same picture, read back from the default framebuffer.
    if (!runtime_ || width_ <= 0 || height_ <= 0) return false;
    // Pictures compare against kept ones: always the whole resolution, whatever the frames cost.
    render::DrawCounter unused;
    drawFrame(*runtime_, unused, 1.0f);
    glFinish();
    std::vector<unsigned char> pixels(static_cast<size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    std::error_code ec;
    std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), width_, height_, 4, pixels.data(), width_ * 4) != 0;
}

void SdlWindow::openUrl(std::string_view address) {
    std::string a(address);
#ifdef __EMSCRIPTEN__
    // SDL's window.open would give the outside page a handle on ours (window.opener) and our
    // address as its referrer.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, a.c_str());
#else
    if (SDL_OpenURL(a.c_str()) != 0) Log::error("open-url failed: " + a + " (" + SDL_GetError() + ")");
#endif
}

void SdlWindow::pace(int targetFps) {
    Clock::duration period = targetFps > 0 ? std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(1.0 / targetFps))
                                           : displayPeriod_;
    // The swap has waited for the display already; a target below its rate still needs the sleep.
    if (pacer_.vsyncHolds() && period <= displayPeriod_ + std::chrono::microseconds(500)) return;
    // Reached when the swap does not wait or the target is slower than the display. At 60 Hz a
    // target of 30 (33.3 ms) sleeps, while 59 (16.9 ms) lies within the 0.5 ms margin and is left
    // to the swap.
    pacer_.wait(period);
}

std::string SdlWindow::stats() const {
    char line[320];
    double meanCalls = 0;
    int maxCalls = 0;
    for (int c : drawCalls_) { meanCalls += c; maxCalls = std::max(maxCalls, c); }
    if (!drawCalls_.empty()) meanCalls /= static_cast<double>(drawCalls_.size());
    std::snprintf(line, sizeof line,
                  "stats: %zu frames at %dx%d; frame time p50 %.2f ms, p95 %.2f ms, p99 %.2f ms; "
                  "draw calls per frame mean %.1f, max %d; 3D scale mean %.2f, now %.2f; quality %s",
                  frameMs_.size(), width_, height_, percentile(frameMs_, 0.50), percentile(frameMs_, 0.95),
                  percentile(frameMs_, 0.99), meanCalls, maxCalls,
                  frameMs_.empty() ? 1.0 : scaleSum_ / static_cast<double>(frameMs_.size()), resolution_.scale(),
                  render::qualityName(scene_->quality()));
    return line;
}

}  // namespace

// When init() fails, the half-built window is destroyed on return, which releases whatever it had
// already acquired.
std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    auto w = std::make_unique<SdlWindow>();
    if (!w->init(options, error)) return nullptr;
    return w;
}

}  // namespace straddle
