#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, audio through SDL_mixer.

#include <memory>
#include <string>
#include <string_view>

namespace straddle {

class Runtime;

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string title = "straddle";
    std::string assetsDir;
};

class Window {
public:
    /// Null, with the reason in `error`, when no window can be opened (no display, no GL).
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    virtual ~Window() = default;

    /// Feeds this frame's events to the runtime's input; false once the player closed the window.
    virtual bool pumpEvents(Runtime& runtime) = 0;
    /// Draws the scene, the UI and the ad overlays, and presents the frame.
    virtual void render(Runtime& runtime) = 0;
    /// Writes the last presented frame as PNG.
    virtual bool screenshot(const std::string& path) = 0;
    /// Hands an already checked address to the desktop.
    virtual void openUrl(std::string_view address) = 0;
    /// Holds the loop to `targetFps` (the display's rate when 0 or less): the swap already does
    /// where vertical sync works, a precise sleep where it does not.
    virtual void pace(int targetFps) { (void)targetFps; }
    /// Frame-time percentiles, draw calls and the quality tier of the last frame, for --stats.
    virtual std::string stats() const = 0;
};

}  // namespace straddle
