/*
 * Turns saved choices into volumes, button rectangles, camera distance and dialog texts. Each
 * cycle or toggle operation writes one setting and then calls apply, which reads them all back
 * from Settings, so the component holds no second copy of a choice. The first apply records the
 * scene's rectangles, and later ones compute from that record, so repeated changes do not add up.
 * Within apply, scaling has to come before mirroring, because mirroring starts from the scaled
 * positions.
 */
#include "menus/GameOptions.h"

#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/settings.h"
#include "platform/vehicle.h"
#include "state/keys.h"

namespace straddle {

namespace {
constexpr float kDefaultMusic = 1.0f, kDefaultEffects = 1.0f;
// Indexed by the saved button size: 0, 1 or 2, with 1 as the default.
const char* const kSizeNames[] = {"SMALL", "MEDIUM", "LARGE"};

/// 100% -> 75% -> 50% -> 25% -> off -> 100%.
float nextVolume(float v) {
    // Rounding to a quarter first brings an odd saved value back onto the steps: 0.6 rounds to 0.5
    // and gives 0.25. From 0 the result is -0.25, which wraps to full volume; the -0.01 margin
    // keeps a tiny rounding error at 0.25 from wrapping too.
    float stepped = std::round(v * 4) / 4 - 0.25f;
    return stepped < -0.01f ? 1.0f : std::max(stepped, 0.0f);
}

Vec2 times(Vec2 v, float k) { return {v.x * k, v.y * k}; }

// The options move a button in every arrangement the scene gives it, a phone's too.
std::array<Vec2*, 3> positionsOf(UIRect& r) { return {&r.position, &r.phoneLandscapePosition, &r.phonePortraitPosition}; }
std::array<Vec2*, 3> sizesOf(UIRect& r) { return {&r.size, &r.phoneLandscapeSize, &r.phonePortraitSize}; }

template <class F> std::array<Vec2, 3> copied(const std::array<Vec2*, 3>& from, F&& f) {
    return {f(*from[0]), f(*from[1]), f(*from[2])};
}

std::string percent(float v) {
    // OFF is decided after rounding, so 0.004 reads OFF and not 0%.
    int p = static_cast<int>(std::lround(v * 100));
    return p == 0 ? "OFF" : std::to_string(p) + "%";
}
}  // namespace

STRADDLE_REGISTER(GameOptions) {
    using O = GameOptions;
    type.field("dialog", &O::dialog);
    type.field("musicValue", &O::musicValue);
    type.field("effectsValue", &O::effectsValue);
    type.field("sizeValue", &O::sizeValue);
    type.field("sideValue", &O::sideValue);
    type.field("cameraValue", &O::cameraValue);
    type.field("ghostValue", &O::ghostValue);
    type.field("sizedButtons", &O::sizedButtons);
    type.field("mirrored", &O::mirrored);
    type.field("camera", &O::camera);
    type.field("smallButtons", &O::smallButtons);
    type.field("largeButtons", &O::largeButtons);
    type.field("farCamera", &O::farCamera);
    type.field("audio", &O::audio);
    type.field("buttonSound", &O::buttonSound);
    type.operation("open", &O::open);
    type.operation("close", &O::close);
    type.operation("cycleMusic", &O::cycleMusic);
    type.operation("cycleEffects", &O::cycleEffects);
    type.operation("cycleButtonSize", &O::cycleButtonSize);
    type.operation("toggleSteeringSide", &O::toggleSteeringSide);
    type.operation("toggleCameraDistance", &O::toggleCameraDistance);
    type.operation("toggleGhostCar", &O::toggleGhostCar);
}

// Runs even if the dialog stays closed, since the saved choices affect the scene itself.
void GameOptions::onStart() { apply(); }

void GameOptions::click() {
    if (audio && !buttonSound.empty()) audio->playOneShot(buttonSound);
}

void GameOptions::open() {
    click();
    // Texts are refreshed before the dialog shows, so it opens with the values as saved now.
    refreshTexts();
    if (dialog) dialog->show();
}

void GameOptions::close() {
    click();
    if (dialog) dialog->hide();
}

void GameOptions::cycleMusic() {
    click();
    Settings::setFloat(keys::kMusicVolume, nextVolume(Settings::getFloat(keys::kMusicVolume, kDefaultMusic)));
    apply();
}

void GameOptions::cycleEffects() {
    click();
    Settings::setFloat(keys::kEffectsVolume, nextVolume(Settings::getFloat(keys::kEffectsVolume, kDefaultEffects)));
    apply();
}

void GameOptions::cycleButtonSize() {
    click();
    // Clamping first keeps a stray saved number in the cycle: 7 counts as 2 and moves on to 0. An
    // unset size counts as 1 and becomes 2.
    Settings::setInt(keys::kButtonSize, (std::clamp(Settings::getInt(keys::kButtonSize, 1), 0, 2) + 1) % 3);
    apply();
}

void GameOptions::toggleSteeringSide() {
    click();
    Settings::setInt(keys::kSteeringSide, Settings::getInt(keys::kSteeringSide, 0) == 0 ? 1 : 0);
    apply();
}

void GameOptions::toggleCameraDistance() {
    click();
    Settings::setInt(keys::kCameraDistance, Settings::getInt(keys::kCameraDistance, 0) == 0 ? 1 : 0);
    apply();
}

// Apart from its text, apply does nothing with this choice.
void GameOptions::toggleGhostCar() {
    click();
    Settings::setInt(keys::kGhostCar, Settings::getInt(keys::kGhostCar, 0) == 0 ? 1 : 0);
    apply();
}

// Adds an object's rectangle before those of its children, an order apply relies on when it takes
// the first entry. An object without a UIRect adds nothing, but its children are still visited.
void GameOptions::remember(GameObject& o, std::vector<Placement>& into) {
    auto same = [](Vec2 v) { return v; };
    if (auto* r = o.getComponent<UIRect>())
        into.push_back({&o, r->anchorMin, r->anchorMax, r->pivot, copied(positionsOf(*r), same), copied(sizesOf(*r), same)});
    for (GameObject* child : o.children()) remember(*child, into);
}

void GameOptions::apply() {
    if (!remembered_) {
        // The scene's own layout is the medium size on the left: every change starts from it.
        for (GameObject* o : sizedButtons)
            if (o) remember(*o, sized_);
        // Only the control itself is recorded, not its children, which keep their own anchors and
        // offsets. The UIRect check guarantees that the first entry exists and belongs to this
        // object, not to a child.
        for (GameObject* o : mirrored)
            if (o && o->getComponent<UIRect>()) {
                std::vector<Placement> one;
                remember(*o, one);
                mirroredAt_.push_back(one.front());
            }
        remembered_ = true;
    }
    Audio::setVolumes(Settings::getFloat(keys::kMusicVolume, kDefaultMusic),
                      Settings::getFloat(keys::kEffectsVolume, kDefaultEffects));
    int size = std::clamp(Settings::getInt(keys::kButtonSize, 1), 0, 2);
    float factor = size == 0 ? smallButtons : size == 2 ? largeButtons : 1.0f;
    // Offsets scale along with sizes, so the spacing keeps its proportions: at 0.8 an offset of
    // 100 becomes 80 and a width of 200 becomes 160. Medium uses factor 1 and restores the
    // recorded layout.
    for (const Placement& p : sized_) {
        auto* r = p.object->getComponent<UIRect>();
        for (int k = 0; k < 3; ++k) {
            *sizesOf(*r)[k] = times(p.sizes[k], factor);
            *positionsOf(*r)[k] = times(p.positions[k], factor);
        }
    }
    bool right = Settings::getInt(keys::kSteeringSide, 0) == 1;
    for (const Placement& p : mirroredAt_) {
        auto* r = p.object->getComponent<UIRect>();
        // Taking the recorded position for a sized button would undo the scaling above. Reading
        // the live one works only because that loop has just rewritten it; otherwise each apply on
        // the right side would negate it again.
        bool sized = std::any_of(sized_.begin(), sized_.end(), [&](const Placement& s) { return s.object == p.object; });
        // a sized button was just placed from its original
        std::array<Vec2, 3> at = sized ? copied(positionsOf(*r), [](Vec2 v) { return v; }) : p.positions;
        // Anchors and pivot mirror as 1 - x, offsets as -x: a button at anchor 0 with offset 120
        // goes to anchor 1 with offset -120. On the left side the values are written back
        // unchanged, which undoes an earlier mirroring.
        auto flip = [&](Vec2 v) { return right ? Vec2{1 - v.x, v.y} : v; };
        r->anchorMin = flip(p.anchorMin);
        r->anchorMax = flip(p.anchorMax);
        r->pivot = flip(p.pivot);
        for (int k = 0; k < 3; ++k) *positionsOf(*r)[k] = right ? Vec2{-at[k].x, at[k].y} : at[k];
    }
    if (camera)
        if (auto* c = camera->getComponent<CameraController>())
            c->distanceScale = Settings::getInt(keys::kCameraDistance, 0) == 1 ? farCamera : 1.0f;
    refreshTexts();
}

void GameOptions::refreshTexts() {
    auto write = [](UIText* t, const std::string& s) {
        if (t) t->text = s;
    };
    write(musicValue, percent(Settings::getFloat(keys::kMusicVolume, kDefaultMusic)));
    write(effectsValue, percent(Settings::getFloat(keys::kEffectsVolume, kDefaultEffects)));
    // The clamp keeps a stray saved size from indexing past the three names.
    write(sizeValue, kSizeNames[std::clamp(Settings::getInt(keys::kButtonSize, 1), 0, 2)]);
    write(sideValue, Settings::getInt(keys::kSteeringSide, 0) == 1 ? "RIGHT" : "LEFT");
    write(cameraValue, Settings::getInt(keys::kCameraDistance, 0) == 1 ? "FAR" : "NEAR");
    write(ghostValue, Settings::getInt(keys::kGhostCar, 0) == 1 ? "ON" : "OFF");
}

}  // namespace straddle
