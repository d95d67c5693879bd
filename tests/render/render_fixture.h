#pragma once
// A real window for pixel tests: SDL's offscreen driver (EGL and Mesa's software renderer, no
// X server), else whatever display there is (run under xvfb-run). Without either, tests skip.

#include <stb_image.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/window.h"
#include "support/runtime_fixture.h"

namespace straddle::testing {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    struct Pixel { int r, g, b; };
    /// x, y from the top left.
    Pixel at(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Pixel atFraction(float fx, float fy) const {
        return at(static_cast<int>(fx * (width - 1)), static_cast<int>(fy * (height - 1)));
    }
};

class RenderTest : public RuntimeTest {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string why;
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        if (!chosen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window_ = Window::open({320, 240, false, "straddle test", sourceAssets()}, why);
        if (!window_ && !chosen && (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))) {
            unsetenv("SDL_VIDEODRIVER");
            window_ = Window::open({320, 240, false, "straddle test", sourceAssets()}, why);
        }
        if (!window_) whyNot_ = why;
    }
    static void TearDownTestSuite() { window_.reset(); }

    void SetUp() override {
        if (!window_) GTEST_SKIP() << "no OpenGL window on this machine: " << whyNot_;
        rt_.hooks().render = [this] { window_->render(rt_); };
    }

    /// Runs one frame as the window's main loop does and reads back what it shows.
    Picture shot() {
        window_->pumpEvents(rt_);
        rt_.frame(1.0 / 60.0);
        std::string path = (temp_.path() / "shot.png").string();
        Picture p;
        if (!window_->screenshot(path)) { ADD_FAILURE() << "screenshot failed"; return p; }
        if (const char* keep = std::getenv("STRADDLE_KEEP_SHOTS")) {
            // For looking at what the tests saw.
            auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (std::string(info->name()) + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        int n = 0;
        stbi_set_flip_vertically_on_load(0);
        unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &n, 4);
        if (!data) { ADD_FAILURE() << "screenshot is not a readable PNG"; return p; }
        p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
        stbi_image_free(data);
        return p;
    }

    static inline std::unique_ptr<Window> window_;
    static inline std::string whyNot_;
};

inline bool reddish(Picture::Pixel p) { return p.r > 120 && p.g < 80 && p.b < 80; }
inline bool skyish(Picture::Pixel p) { return p.b > 150 && p.b > p.r; }

}  // namespace straddle::testing
