// Each kind of batch and rectangle is drawn by its own shader variant: glow unlit, water
// rippled, pictures on sprites and UI images, rounded and part-filled rectangles, the sky's
// gradient and the edge smoothing, in both quality tiers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/render.h"
#include "platform/settings.h"
#include "render/render_fixture.h"

namespace straddle {
namespace {

using testing::Picture;

// The camera stands at height 1, six units back along z, so an object at (0, 1, 0) lands in the
// middle of the picture.
const char* kLevelCamera = R"({"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -6],
                               "components": [{"type": "Camera"}]})";
const char* kSun = R"({"id": "sun", "name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]})";

// `objects` is pasted straight after the sun, so text that adds objects has to begin with its own
// comma.
std::string scene(const std::string& objects) { return "[" + std::string(kLevelCamera) + "," + kSun + objects + "]"; }

// `image` is pasted into the UIImage after its colour and needs a leading comma too. The reference
// size equals the 320 by 240 picture, so one canvas unit is one pixel and the centred 100 by 100
// image starts at (160 - 50, 120 - 50) = (110, 70).
std::string canvas(const std::string& image) {
    return R"(, {"id": "ui", "name": "UI", "components": [{"type": "Canvas", "referenceWidth": 320, "referenceHeight": 240}],
               "children": [{"id": "img", "name": "Image", "components": [
                 {"type": "UIRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [100, 100]},
                 {"type": "UIImage", "color": [0, 1, 0, 1])" + image + "}]}]}";
}

// Counts the pixels in which at least one channel differs by more than `levels`. The box leaves
// out x1 and y1, and a difference of exactly `levels` still counts as equal.
int differing(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1, int levels) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            auto p = a.at(x, y), q = b.at(x, y);
            // The comparison gives a bool, which adds 0 or 1, so a pixel counts once however many
            // channels differ.
            n += std::abs(p.r - q.r) > levels || std::abs(p.g - q.g) > levels || std::abs(p.b - q.b) > levels;
        }
    return n;
}

bool near(Picture::Pixel p, int r, int g, int b, int levels) {
    return std::abs(p.r - r) <= levels && std::abs(p.g - g) <= levels && std::abs(p.b - b) <= levels;
}

// The tests compare pictures of whole scenes: a scene is put together as JSON, shotOf() loads and
// draws it, and inBothTiers() repeats this for each quality setting.
class Variants : public testing::RenderTest {
protected:
    // Runs after a failed test too, so neither a tier nor a smoothing choice carries over into the
    // next test.
    void TearDown() override {
        Settings::remove(kQualityKey);
        Settings::remove(kAntialiasKey);
    }
    Picture shotOf(const std::string& objects) {
        loadObjects(objects);
        return shot();
    }
    /// Runs `check` once in each tier.
    void inBothTiers(const std::function<void()>& check) {
        // The variable only has to exist, whatever its value. The skip returns from this helper
        // alone, so a test should keep its checks inside the lambda.
        if (std::getenv("STRADDLE_QUALITY")) GTEST_SKIP() << "STRADDLE_QUALITY decides here";
        for (int tier : {1, 0}) {
            SCOPED_TRACE(tier ? "full tier" : "light tier");
            // Stored before `check` runs, so the pictures taken inside it must be drawn anew for
            // each tier; a picture kept from outside would belong to neither.
            Settings::setInt(kQualityKey, tier);
            check();
        }
    }
};

TEST_F(Variants, GlowIsUnlitAndBrighterThanItsColour) {
    inBothTiers([&] {
        // The colour times 1.6 times 255 gives 0.5 to 204, 0.2 to 81.6 and 0.1 to 40.8, hence the
        // expected 204, 82, 41. The 30 degree turn brings two faces into view, which sunlight
        // would shade differently.
        Picture p = shotOf(scene(R"(, {"id": "g", "name": "Gate", "position": [0, 1, 0], "rotation": [0, 30, 0],
            "components": [{"type": "MeshRenderer", "color": [0.5, 0.2, 0.1, 1], "surface": "glow"}]})"));
        // 1.6 times the colour on both faces in sight, untouched by the sun
        EXPECT_TRUE(near(p.atFraction(0.45f, 0.5f), 204, 82, 41, 10));
        EXPECT_TRUE(near(p.atFraction(0.55f, 0.5f), 204, 82, 41, 10));
    });
}

TEST_F(Variants, WaterRipplesWhereTheSamePlaneUnrippledIsSmooth) {
    inBothTiers([&] {
        // SURFACE is a marker that is replaced below, so the two scenes are the same except for
        // that one field.
        std::string water = R"(, {"id": "w", "name": "Water", "position": [0, 0, 10], "components": [{"type": "MeshRenderer",
            "mesh": "plane", "size": [60, 1, 60], "color": [0.1, 0.3, 0.5, 0.8], "surface": "SURFACE"}]})";
        std::string flat = water, rippled = water;
        flat.replace(flat.find("SURFACE"), 7, "");
        rippled.replace(rippled.find("SURFACE"), 7, "water");
        Picture a = shotOf(scene(flat)), b = shotOf(scene(rippled));
        // Only the rows from 60% down are compared, which lie under the horizon in the middle row.
        // With 240 rows that is 96 rows of 320, or 30720 pixels, of which more than 3072 must
        // differ.
        int below = a.width * (a.height - a.height * 6 / 10);
        EXPECT_GT(differing(a, b, 0, a.height * 6 / 10, a.width, a.height, 6), below / 10);
    });
}

TEST_F(Variants, WaterFoamsAlongItsEdgesAndIsClearInTheMiddle) {
    inBothTiers([&] {
        // A pool 8 m wide seen from 7 m above: the picture is 10.8 m across, so its long edges
        // run down it 13 % in from each side.
        Picture p = shotOf(std::string(R"([{"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 7, 0],
            "rotation": [90, 0, 0], "components": [{"type": "Camera"}]}, )") + kSun +
            R"(, {"id": "w", "name": "Water", "components": [{"type": "MeshRenderer", "mesh": "grid", "size": [8, 1, 30],
            "color": [0.1, 0.3, 0.5, 1], "surface": "water"}]}])");
        auto brightness = [&](float fx) {
            int sum = 0;
            for (int y = p.height / 4; y < p.height * 3 / 4; ++y) {
                auto px = p.atFraction(fx, static_cast<float>(y) / p.height);
                sum += px.r + px.g + px.b;
            }
            return sum / (p.height / 2);
        };
        int edge = std::min(brightness(0.15f), brightness(0.85f)), middle = brightness(0.5f);
        EXPECT_GT(edge, middle + 60) << "edge " << edge << ", middle " << middle;
    });
}

TEST_F(Variants, ASpriteShowsItsPictureNotAPlainQuad) {
    inBothTiers([&] {
        // IMAGE is a marker like SURFACE above; the 5 in the replace calls is its length and must
        // change with it.
        std::string sprite = R"(, {"id": "s", "name": "Puff", "position": [0, 1, 0], "components": [{"type": "SpriteRenderer",
            "image": "IMAGE", "color": [1, 1, 1, 1], "size": [2, 2]}]})";
        std::string plain = sprite, picture = sprite;
        plain.replace(plain.find("IMAGE"), 5, "");
        picture.replace(picture.find("IMAGE"), 5, "puff");
        Picture a = shotOf(scene(plain)), b = shotOf(scene(picture));
        // the quad spans 70 of the view's 320 by 240 pixels; the puff's corners are clear
        int x = a.width / 2 - 30, y = a.height / 2 - 30;
        EXPECT_TRUE(near(a.at(x, y), 255, 255, 255, 12)) << "the plain quad's corner";
        // Blue well above red means that the sky shows through; a white quad has the two about
        // equal, as the check on the plain picture shows.
        EXPECT_GT(b.at(x, y).b, b.at(x, y).r + 20) << "the puff's corner: the sky";
        EXPECT_GT(b.at(a.width / 2, a.height / 2).r, 150) << "the puff's centre";
    });
}

TEST_F(Variants, UiImagesShowTheirPictureRoundedCornersAndFilledShare) {
    inBothTiers([&] {
        // The four pictures differ only in the pasted field, so the plain one serves as the
        // reference for the others.
        Picture plain = shotOf(scene(canvas("")));
        Picture star = shotOf(scene(canvas(R"(, "image": "star")")));
        Picture rounded = shotOf(scene(canvas(R"(, "cornerRadius": 40)")));
        Picture half = shotOf(scene(canvas(R"(, "fill": "Horizontal", "fillAmount": 0.5)")));
        // The image spans (110, 70) to (210, 170).
        EXPECT_GT(differing(plain, star, 110, 70, 210, 170, 40), 1000) << "the star's picture";
        auto green = [](Picture::Pixel p) { return p.g > 200 && p.r < 60; };
        EXPECT_TRUE(green(plain.at(113, 73)));
        // With a radius of 40 the corner's arc is centred on (150, 110). The sample at (113, 73)
        // is about 52 px from there, outside the arc, though only 3 px inside the square's corner.
        EXPECT_TRUE(testing::skyish(rounded.at(113, 73))) << "a rounded corner is cut";
        EXPECT_TRUE(green(rounded.at(160, 120)));
        // Half of the 100 px width ends at x = 160, so the samples at 130 and 190 lie 30 px to
        // either side of the cut.
        EXPECT_TRUE(green(half.at(130, 120))) << "the filled left half";
        EXPECT_TRUE(testing::skyish(half.at(190, 120))) << "the empty right half";
    });
}

TEST_F(Variants, TheSkyRunsFromTheHorizonColourUpToTheZenith) {
    inBothTiers([&] {
        // Nothing but camera and sun is loaded, so the sampled pixels belong to the sky. The 45%
        // lift turns a red of 140 into 140 + 0.45 * 115, about 192.
        Picture p = shotOf("[" + std::string(kLevelCamera) + "," + kSun + "]");
        // Looking level, the middle row is the horizon: the clear colour lifted 45% towards white.
        EXPECT_TRUE(near(p.atFraction(0.5f, 0.5f), 192, 220, 248, 6))
            << p.atFraction(0.5f, 0.5f).r << " " << p.atFraction(0.5f, 0.5f).g << " " << p.atFraction(0.5f, 0.5f).b;
        EXPECT_LT(p.atFraction(0.5f, 0.0f).r, p.atFraction(0.5f, 0.5f).r - 20) << "the zenith is deeper";
    });
}

TEST_F(Variants, TheNearestBackdropPutsItsSkylineOnTheHorizon) {
    inBothTiers([&] {
        auto backdrop = [](const char* id, int x, const char* skyline) {
            return std::string(R"(, {"id": ")") + id + R"(", "name": "Backdrop", "position": [)" + std::to_string(x) +
                   R"(, 0, 0], "components": [{"type": "Backdrop", "skyline": ")" + skyline +
                   R"(", "silhouette": [0.1, 0.1, 0.1, 1], "clouds": 0}]})";
        };
        Picture clear = shotOf(scene(""));
        Picture city = shotOf(scene(backdrop("near", 10, "city") + backdrop("far", 500, "sea")));
        Picture sea = shotOf(scene(backdrop("near", 10, "sea") + backdrop("far", 500, "city")));
        // Looking level: just over the horizon stand the dark towers, only where the near one has them.
        int y = city.height / 2 - city.height / 40;
        EXPECT_GT(differing(clear, city, 0, y, city.width, y + 1, 30), city.width / 4) << "the city's skyline";
        EXPECT_LT(differing(clear, sea, 0, y, sea.width, y + 1, 30), sea.width / 20) << "the open sea's horizon";
        EXPECT_LT(differing(clear, city, 0, 0, city.width, city.height / 8, 6), city.width) << "the sky over it";
    });
}

TEST_F(Variants, AWorldLaidTextureRepeatsByTheMetreWhateverTheMeshSize) {
    inBothTiers([&] {
        // A 12 m slab of pavement seen from above: laid by the metre, a repeat (six paving
        // stones) every 3 m; in the mesh's own coordinates one repeat stretched over all of it,
        // so the picture shows markedly less grain. The light tier paints a world-laid surface
        // in its picture's average colour: no grain at all.
        auto ground = [](const char* scale) {
            return std::string(R"([{"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 12, 0],
                "rotation": [90, 0, 0], "components": [{"type": "Camera"}]}, )") + kSun +
                   R"(, {"id": "a", "name": "Slab", "components": [{"type": "MeshRenderer", "size": [14, 0.1, 14],
                "color": [1, 1, 1, 1], "texture": "pavement", "textureScale": )" + scale + "}]}]";
        };
        auto grain = [](const Picture& p) {
            long sum = 0;
            for (int y = 0; y + 1 < p.height; ++y)
                for (int x = p.width / 4; x < p.width * 3 / 4; ++x) sum += std::abs(p.at(x, y).r - p.at(x, y + 1).r);
            return sum;
        };
        Picture laid = shotOf(ground("3")), own = shotOf(ground("0"));
        if (Settings::getInt(kQualityKey, 1) == 1) {
            EXPECT_GT(grain(laid) * 3, grain(own) * 4) << "laid " << grain(laid) << ", own " << grain(own);
        } else {
            EXPECT_LT(grain(laid) * 4, grain(own)) << "laid " << grain(laid) << ", own " << grain(own);
            // the pavement's average grey, lit: neither the white of a missing picture nor black
            auto middle = laid.atFraction(0.5f, 0.5f);
            EXPECT_TRUE(middle.r > 90 && middle.r < 235) << middle.r;
        }
    });
}

TEST_F(Variants, EdgeSmoothingBlendsAcrossASlantedEdge) {
    inBothTiers([&] {
        // The 20 degree tilt makes the outline cross pixel rows and columns at a slant, where
        // smoothing has partly covered pixels to blend.
        std::string box = scene(R"(, {"id": "b", "name": "Box", "position": [0, 1, 0], "rotation": [0, 0, 20],
            "components": [{"type": "MeshRenderer", "color": [1, 0, 0, 1], "size": [2, 2, 2]}]})");
        Settings::setInt(kAntialiasKey, 0);
        Picture hard = shotOf(box);
        Settings::setInt(kAntialiasKey, 1);
        Picture smooth = shotOf(box);
        // The same box is drawn twice with only the setting changed, so the count measures
        // smoothing alone. It must lie above 60 and below 320 * 240 / 20 = 3840, which a blur over
        // the whole picture would exceed.
        EXPECT_GT(differing(hard, smooth, 0, 0, hard.width, hard.height, 8), 60);
        EXPECT_LT(differing(hard, smooth, 0, 0, hard.width, hard.height, 8), hard.width * hard.height / 20)
            << "only the edges";
    });
}

}  // namespace
}  // namespace straddle
