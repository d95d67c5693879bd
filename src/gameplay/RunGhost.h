#pragma once
// The ghost of the level's best run: a see-through copy of the car's body that drives the track
// the best run drove, in step with the countdown (a pause holds both). It shows only with the
// ghost option on and a best run kept. Each run's own track is taken as it is driven, and kept
// with the run's take when the result is a new best (MissionResult asks).

#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class MeshRenderer;

class RunGhost : public Component {
    STRADDLE_COMPONENT(RunGhost)
    /// Carries the countdown (TimeManager_A22): the ghost's clock is the time it has run down.
    GameObject* countdown = nullptr;
    /// Carries the driving camera's controller: its target is the car the player drives.
    GameObject* camera = nullptr;
    /// How much of the car the ghost shows (0 none, 1 solid).
    float opacity = 0.35f;
    /// Seconds of the countdown between two points of a track.
    float sampleSeconds = 0.1f;

    struct Pose {
        float t = 0;  ///< seconds of the countdown run down
        Vec3 position{};
        Quat rotation{};
    };

    void onStart() override;
    void onLateUpdate() override;
    /// Keeps this run (its take and its track) as `level`'s best.
    void keep(int level);

    /// One pose a line: "t x y z qw qx qy qz".
    static std::string writeTrack(const std::vector<Pose>& track);
    /// The poses of a track in time order; a line that does not read ends it.
    static std::vector<Pose> readTrack(std::string_view text);
    /// The pose at `t` between the two points around it (the first before it, the last after).
    static Pose poseAt(const std::vector<Pose>& track, float t);
    const std::vector<Pose>& track() const { return taken_; }

private:
    /// The part of the driven car that shows its body: the first renderer with a model in it.
    MeshRenderer* bodyOfDrivenCar() const;
    void takePose(float t);
    void showGhost(float t);
    static constexpr int kDialogFrames = 180;  ///< the result dialog, watched, before the level screen
    static constexpr size_t kMaxPoses = 20 * 60 * 10;  ///< twenty minutes at ten a second

    std::vector<Pose> best_, taken_;
    float clock_ = 0, lastLeft_ = -1;
    bool dressed_ = false;
};

}  // namespace straddle
