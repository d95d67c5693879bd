/*
 * Records the driven car's pose along the countdown and can move a see-through copy of the car
 * along the best stored run. onStart loads that run, onLateUpdate advances the clock, samples a
 * pose and places the copy, and keep hands the recording to Replay as text. Recording and playback
 * use the same clock, so the two runs are compared at equal driving time.
 */
#include "gameplay/RunGhost.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "gameplay/TimeManager_A22.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/replay.h"
#include "platform/settings.h"
#include "platform/vehicle.h"
#include "state/keys.h"

namespace straddle {

STRADDLE_REGISTER(RunGhost) {
    type.field("countdown", &RunGhost::countdown);
    type.field("camera", &RunGhost::camera);
    type.field("opacity", &RunGhost::opacity);
    type.field("sampleSeconds", &RunGhost::sampleSeconds);
}

void RunGhost::onStart() {
    int level = Settings::getInt(keys::kLevelNumber, 0);
    std::string track;
    // With the setting off or no stored run, best_ stays empty and onLateUpdate never shows the
    // ghost; recording goes on regardless.
    if (Settings::getInt(keys::kGhostCar, 0) == 1 && Replay::best(level, nullptr, &track)) best_ = readTrack(track);
    if (auto* look = gameObject().getComponent<MeshRenderer>()) look->setEnabled(false);
}

void RunGhost::onLateUpdate() {
    auto* clockOf = countdown ? countdown->getComponent<TimeManager_A22>() : nullptr;
    if (!clockOf) return;
    // The countdown's run-down time, only while it runs: a pause, the dialog before the start
    // and time given back hold the clock.
    float left = clockOf->timeToCompleteLevel;
    if (clockOf->enabled() && lastLeft_ >= 0 && left < lastLeft_) clock_ += lastLeft_ - left;
    // Updated even when the clock did not move, so the next fall is measured from the latest
    // value: after a jump from 59 to 70, a drop to 69.5 adds 0.5.
    lastLeft_ = left;
    if (taken_.empty() || clock_ >= taken_.back().t + sampleSeconds) takePose(clock_);
    if (!best_.empty()) showGhost(clock_);
}

// Climbs from the camera's target to the root of its tree and takes the first active part with a
// model. Null means there is no such part yet; callers then skip the frame.
MeshRenderer* RunGhost::bodyOfDrivenCar() const {
    auto* view = camera ? camera->getComponent<CameraController>() : nullptr;
    if (!view || !view->target) return nullptr;
    GameObject* car = view->target;
    while (car->parent()) car = car->parent();
    for (MeshRenderer* part : car->getComponentsInChildren<MeshRenderer>())
        if (!part->model.empty() && part->gameObject().activeInHierarchy()) return part;
    return nullptr;
}

void RunGhost::takePose(float t) {
    // A full recording keeps its earlier poses and takes no more; readTrack stops at the same
    // count.
    if (taken_.size() >= kMaxPoses) return;
    if (MeshRenderer* body = bodyOfDrivenCar())
        taken_.push_back({t, body->transform().position(), body->transform().rotation()});
}

void RunGhost::showGhost(float t) {
    auto* look = gameObject().getComponent<MeshRenderer>();
    if (!look) return;
    // The look is copied once, in the first frame that finds a body; until then each frame tries
    // again.
    if (!dressed_) {
        MeshRenderer* body = bodyOfDrivenCar();
        if (!body) return;
        // The body's own look, see-through and without a shadow of its own.
        look->model = body->model;
        look->node = body->node;
        look->mesh = body->mesh;
        look->size = body->size;
        look->offset = body->offset;
        look->rotation = body->rotation;
        look->color = {body->color.r, body->color.g, body->color.b, opacity};
        look->shininess = body->shininess;
        look->castShadows = false;
        gameObject().transform().setLocalScale(body->transform().lossyScale());
        dressed_ = true;
    }
    // Past the best run's last pose the ghost disappears rather than standing at its end.
    bool running = t <= best_.back().t;
    look->setEnabled(running);
    if (!running) return;
    Pose p = poseAt(best_, t);
    gameObject().transform().setPosition(p.position);
    gameObject().transform().setRotation(p.rotation);
}

void RunGhost::keep(int level) {
    // Adds the finishing pose without waiting for the sampling step, if there is still room.
    takePose(clock_);
    // After the launch, as the game itself loads it: `straddle --headless --scene 1 --script FILE`
    // plays it again; the result dialog stays a few seconds for whoever watches.
    std::string script = "# the best run of level " + std::to_string(level) + ", from its scene's load\n" +
                         Replay::sceneTake() + "frames " + std::to_string(kDialogFrames) + "\n";
    if (Replay::keepBest(level, script, writeTrack(taken_)))
        Log::info("kept the best run of level " + std::to_string(level));
}

std::string RunGhost::writeTrack(const std::vector<Pose>& track) {
    std::string out;
    char line[160];
    for (const Pose& p : track) {
        // The rotation goes out w first, and readTrack has to read the eight numbers in this same
        // order.
        std::snprintf(line, sizeof line, "%.3f %.3f %.3f %.3f %.5f %.5f %.5f %.5f\n", p.t, p.position.x, p.position.y,
                      p.position.z, p.rotation.w, p.rotation.x, p.rotation.y, p.rotation.z);
        out += line;
    }
    return out;
}

std::vector<RunGhost::Pose> RunGhost::readTrack(std::string_view text) {
    std::vector<Pose> track;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line) && track.size() < kMaxPoses) {
        Pose p;
        Quat& q = p.rotation;
        // A line without eight numbers ends the track, and the poses before it are kept.
        if (std::sscanf(line.c_str(), "%f %f %f %f %f %f %f %f", &p.t, &p.position.x, &p.position.y, &p.position.z,
                        &q.w, &q.x, &q.y, &q.z) != 8)
            break;
        // poseAt searches by time, so times may repeat but not fall.
        if (!track.empty() && p.t < track.back().t) break;
        // Rounding to five decimals leaves the quaternion slightly off unit length.
        q = q.normalized();
        track.push_back(p);
    }
    return track;
}

RunGhost::Pose RunGhost::poseAt(const std::vector<Pose>& track, float t) {
    if (track.empty()) return {};
    if (t <= track.front().t) return track.front();
    if (t >= track.back().t) return track.back();
    // The returns above leave t strictly between the first and last times, so a later pose and one
    // before it both exist. With poses at 2.0 and 2.5, t = 2.1 gives k = 0.2.
    auto after = std::upper_bound(track.begin(), track.end(), t, [](float v, const Pose& p) { return v < p.t; });
    const Pose& b = *after;
    const Pose& a = *(after - 1);
    float k = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1.0f;
    return {t, lerp(a.position, b.position, k), nlerp(a.rotation, b.rotation, k)};
}

}  // namespace straddle
