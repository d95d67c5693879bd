// Which quality tier the renderer takes: by the GL renderer's name, the saved option and the
// environment's override; and that the window draws the tier chosen, both tiers alike.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/quality.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "render/render_fixture.h"

namespace straddle {
namespace {

using render::Quality;

TEST(Quality, SoftwareRasterisersAreKnownByTheirRendererNames) {
    struct Case { const char* renderer; bool software; };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
        {"Apple Software Renderer", true},
        {"Mesa X11 swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"Adreno (TM) 640", false},
        {"WebKit WebGL", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(render::isSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

TEST(Quality, TheOverrideThenTheSavedOptionThenTheRendererChoose) {
    const char* soft = "llvmpipe (LLVM 15.0.6, 256 bits)";
    const char* gpu = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";
    struct Case { const char* renderer; int saved; const char* forced; Quality want; };
    const Case cases[] = {
        // nothing said: by the renderer
        {soft, -1, nullptr, Quality::Light},
        {gpu, -1, nullptr, Quality::Full},
        // the saved option over the renderer, both ways
        {soft, 1, nullptr, Quality::Full},
        {gpu, 0, nullptr, Quality::Light},
        {soft, 0, nullptr, Quality::Light},
        {gpu, 1, nullptr, Quality::Full},
        // a saved value that means neither tier is no say
        {soft, 2, nullptr, Quality::Light},
        {gpu, 7, nullptr, Quality::Full},
        // the override over both
        {soft, 1, "light", Quality::Light},
        {gpu, 1, "light", Quality::Light},
        {soft, 0, "full", Quality::Full},
        // an override that is neither word is no say
        {soft, -1, "fast", Quality::Light},
        {gpu, 0, "", Quality::Light},
        {gpu, -1, "LIGHT", Quality::Full},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::chooseQuality(c.renderer, c.saved, c.forced), c.want)
            << c.renderer << ", saved " << c.saved << ", forced " << (c.forced ? c.forced : "(none)");
}

class QualityWindow : public testing::RenderTest {
protected:
    void TearDown() override { Settings::remove(kQualityKey); }

    std::string tierOfLastFrame() {
        std::string stats = window_->stats();
        size_t at = stats.rfind("quality ");
        return at == std::string::npos ? "" : stats.substr(at + 8);
    }
};

const char* kLitBox = R"([
    {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -6], "components": [{"type": "Camera"}]},
    {"id": "sun", "name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
    {"id": "ground", "name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [40, 1, 40],
      "color": [0.4, 0.4, 0.4, 1]}]},
    {"id": "box", "name": "box", "position": [0, 1, 0], "rotation": [0, 30, 0],
     "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 0, 0, 1], "shininess": 0.5}]}])";

TEST_F(QualityWindow, TheWindowDrawsTheTierItsRendererAndTheSavedOptionChoose) {
    if (std::getenv("STRADDLE_QUALITY")) GTEST_SKIP() << "STRADDLE_QUALITY decides here";
    loadObjects(kLitBox);
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    bool software = render::isSoftwareRenderer(name ? name : "");
    Settings::remove(kQualityKey);
    shot();
    EXPECT_EQ(tierOfLastFrame(), software ? "light" : "full") << name;
    Settings::setInt(kQualityKey, 1);
    shot();
    EXPECT_EQ(tierOfLastFrame(), "full");
    Settings::setInt(kQualityKey, 0);
    shot();
    EXPECT_EQ(tierOfLastFrame(), "light");
}

TEST_F(QualityWindow, BothTiersDrawTheLitBoxItsShadowAndTheSkyAlike) {
    if (std::getenv("STRADDLE_QUALITY")) GTEST_SKIP() << "STRADDLE_QUALITY decides here";
    loadObjects(kLitBox);
    Settings::setInt(kQualityKey, 1);
    testing::Picture full = shot();
    Settings::setInt(kQualityKey, 0);
    testing::Picture light = shot();
    ASSERT_EQ(full.width, light.width);
    ASSERT_EQ(full.height, light.height);
    // Every pixel within a few levels, but for the edges the two filters smooth differently and
    // the highlight that corner lighting spreads across a face.
    int far = 0;
    for (int y = 0; y < full.height; ++y)
        for (int x = 0; x < full.width; ++x) {
            auto a = full.at(x, y), b = light.at(x, y);
            if (std::abs(a.r - b.r) > 24 || std::abs(a.g - b.g) > 24 || std::abs(a.b - b.b) > 24) ++far;
        }
    EXPECT_LT(far, full.width * full.height / 50) << "pixels that differ by more than 24 levels";
    EXPECT_TRUE(testing::reddish(light.atFraction(0.53f, 0.47f)));  // the box's sunlit face
    EXPECT_TRUE(testing::skyish(light.atFraction(0.5f, 0.05f)));
    // The box's shadow on the ground below it, against the sunlit ground beside it, in both.
    for (const testing::Picture* p : {&full, &light}) {
        int shade = p->atFraction(0.47f, 0.63f).g, sunlit = p->atFraction(0.1f, 0.63f).g;
        EXPECT_LT(shade + 25, sunlit) << (p == &full ? "full" : "light");
    }
}

}  // namespace
}  // namespace straddle
