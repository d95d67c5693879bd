// The playtest driver: plays levels headless for a long time as a new player would, with the
// on-screen controls only (the pedal and steering halves, the stand-up and sit-down buttons), and
// counts jams. A player of its kind follows the road or the checkpoints to the bay, reacts late,
// steers too much or too little, stops to look and reverses now and then, stands up before a row
// of parked cars and sits down after it, waits for an opponent ahead, and backs out when the car
// does not move.
//
// A jam: for 3 s the vehicle has moved less than 0.25 m although both the gas and the reverse
// were held in that time, outside a bay, not standing up or sitting down. The driver then uses
// the reset-car action, as a player would, and plays on.
//
//   build/bench/playtest [--minutes N] [--level L ...] [--seed S] [--verbose]
//
// --verbose also prints each jam's surroundings and the kit's rescues; PLAYTEST_TRACE=1 in the
// environment prints the car four times a second (for finding out what a jam was).
//
// Prints one line per level: game hours played, missions won, strikes, resets, jams and jams per
// hour, and each jam's place and time. Exits 1 when any level jammed.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "car/Controlshorizontal.h"
#include "car/Controlsvertical.h"
#include "car/ElevatorScript_A22.h"
#include "car/VehicleManager.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/settings_store.h"
#include "engine/ui_layout.h"
#include "objectives/Checkpointt_MG22.h"
#include "objectives/HitParkingCar_A22.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

using namespace straddle;

namespace {

constexpr int kFps = 60;
constexpr int kJamFrames = 3 * kFps;
constexpr float kJamMetres = 0.25f;

struct Jam {
    double minute;
    Vec3 at;
    std::string vehicle;
};

struct Tally {
    double hours = 0;
    int missions = 0, won = 0, resets = 0, flights = 0, setDown = 0;
    std::vector<Jam> jams;
};

Scene& scene() { return *Runtime::current()->scene(); }

GameObject* named(const std::string& name) {
    for (auto& o : scene().objects())
        if (o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

bool shown(const std::string& name) {
    GameObject* o = named(name);
    return o && o->activeInHierarchy();
}

template <class T> T* first() {
    for (auto& o : scene().objects())
        if (o->activeInHierarchy())
            if (T* c = o->getComponent<T>()) return c;
    return nullptr;
}

/// Calls an operation on the first active object that carries the component; false when none does.
bool callEverywhere(const char* component, const char* operation) {
    for (auto& o : scene().objects()) {
        if (!o->activeInHierarchy() || !o->getComponent(component)) continue;
        std::string why;
        if (runOperation(*o, component, operation, OpArg{}, why)) return true;
    }
    return false;
}

float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// The road's centre line in driving order: each road piece's two ends and each corner's middle.
std::vector<Vec3> roadLine() {
    std::vector<Vec3> line;
    for (auto& o : scene().objects()) {
        if (!o->activeInHierarchy()) continue;
        bool road = o->name() == "Road", corner = o->name() == "RoadCorner";
        if (!road && !corner) continue;
        Transform& t = o->transform();
        if (corner) {
            line.push_back(t.position());
            continue;
        }
        BoxCollider* box = o->getComponent<BoxCollider>();
        float half = box ? box->size.z / 2 : 0;
        line.push_back(t.position() - t.forward() * half);
        line.push_back(t.position() + t.forward() * half);
    }
    return line;
}

/// Along-the-line distance of the point nearest to p, and how far p is from the line.
std::pair<float, float> project(const std::vector<Vec3>& line, Vec3 p) {
    float best = 1e9f, along = 0, acc = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        Vec3 a = line[i], b = line[i + 1];
        float len = flat(a, b);
        if (len < 1e-3f) continue;
        float u = ((p.x - a.x) * (b.x - a.x) + (p.z - a.z) * (b.z - a.z)) / (len * len);
        u = std::clamp(u, 0.0f, 1.0f);
        Vec3 q{a.x + (b.x - a.x) * u, 0, a.z + (b.z - a.z) * u};
        float d = flat(p, q);
        if (d < best) {
            best = d;
            along = acc + u * len;
        }
        acc += len;
    }
    return {along, best};
}

Vec3 pointAt(const std::vector<Vec3>& line, float s) {
    float acc = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        float len = flat(line[i], line[i + 1]);
        if (acc + len >= s && len > 1e-3f) {
            float u = (s - acc) / len;
            return line[i] + (line[i + 1] - line[i]) * u;
        }
        acc += len;
    }
    return line.empty() ? Vec3{} : line.back();
}

float lineLength(const std::vector<Vec3>& line) {
    float acc = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) acc += flat(line[i], line[i + 1]);
    return acc;
}

/// The bay the player is sent to now: the nearest shown bay whose pointer shows.
GameObject* activeBay(Vec3 from) {
    GameObject* best = nullptr;
    float bestD = 1e9f;
    for (auto& o : scene().objects()) {
        if (!o->activeInHierarchy() || o->name() != "BayApproach") continue;
        GameObject* bay = o->parent();
        if (!bay) continue;
        float d = flat(bay->transform().position(), from);
        if (d < bestD) {
            bestD = d;
            best = bay;
        }
    }
    return best;
}

GameObject* child(GameObject& o, const std::string& name) {
    for (GameObject* c : o.children())
        if (c->name() == name) return c;
    return nullptr;
}

class Player {
public:
    Player(unsigned seed, Tally& tally, bool verbose) : rng_(seed), tally_(tally), verbose_(verbose) {}

    /// One mission from the start button to a result (or the level's time limit).
    void playMission(int level, long long& framesLeft, double& clockMinutes);

private:
    struct Controls {
        Controlsvertical* pedal = nullptr;
        Controlshorizontal* steer = nullptr;
    };
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    bool chance(float p) { return uniform(0, 1) < p; }

    void setPedal(int way);   // 1 gas, -1 brake / reverse, 0 off
    void setSteer(int way);   // 1 right, -1 left, 0 straight
    void stopPedal(float speed);
    void decide(VehicleController& car);
    bool elevate(VehicleController& car);
    bool parkedCarAhead(VehicleController& car, float ahead, float side) const;
    bool opponentAhead(VehicleController& car) const;
    void watchForJam(VehicleController& car, double minute);
    void countRescues();
    bool restart_ = false;  ///< a jam with no reset-car action: the mission is played again

    std::mt19937 rng_;
    Tally& tally_;
    bool verbose_;
    Controls controls_;
    int pedalWay_ = 0, steerWay_ = 0;
    // the player's habits this mission
    float cruise_ = 6, gain_ = 1, lane_ = 0, reaction_ = 0.25f;
    // what the player is doing now
    int nextDecision_ = 0, frame_ = 0;
    int stopUntil_ = 0, reverseUntil_ = 0, backOutUntil_ = 0, waitedForOpponent_ = 0;
    int steerDuty_ = 0, steerPulse_ = 0;
    Vec3 progressAt_{};
    int progressFrame_ = 0;
    std::vector<Vec3> line_;
    float lineLength_ = 0;
    // the jam watch: positions and pedals of the last 3 s
    std::vector<Vec3> seen_;
    std::vector<int> pedals_;
    VehicleController* watched_ = nullptr;
};

void Player::setPedal(int way) {
    if (way == pedalWay_) return;
    if (pedalWay_ == 1) controls_.pedal->OnBtnRightRelease();
    if (pedalWay_ == -1) controls_.pedal->OnBtnLeftRelease();
    if (way == 1) controls_.pedal->OnBtnRightPress();
    if (way == -1) controls_.pedal->OnBtnLeftPress();
    pedalWay_ = way;
}

void Player::stopPedal(float speed) {
    // brake hard while fast, then let the car come to rest by itself (it holds at walking pace)
    setPedal(speed > 2 ? -1 : speed < -2 ? 1 : 0);
}

void Player::setSteer(int way) {
    if (way == steerWay_) return;
    if (steerWay_ == 1) controls_.steer->OnBtnRightRelease();
    if (steerWay_ == -1) controls_.steer->OnBtnLeftRelease();
    if (way == 1) controls_.steer->OnBtnRightPress();
    if (way == -1) controls_.steer->OnBtnLeftPress();
    steerWay_ = way;
}

bool Player::parkedCarAhead(VehicleController& car, float ahead, float side) const {
    Transform& t = car.transform();
    for (auto& o : scene().objects()) {
        if (!o->activeInHierarchy() || o->tag() != "parkingCar" || !o->getComponent<BoxCollider>()) continue;
        Vec3 local = t.inverseTransformPoint(o->transform().position());
        if (local.z > -3.5f && local.z < ahead && std::abs(local.x) < side) return true;
    }
    return false;
}

bool Player::opponentAhead(VehicleController& car) const {
    Transform& t = car.transform();
    for (auto& o : scene().objects()) {
        if (!o->activeInHierarchy() || o->name().rfind("Opponent", 0) != 0) continue;
        Vec3 local = t.inverseTransformPoint(o->transform().position());
        if (local.z > 0 && local.z < 9 && std::abs(local.x) < 4) return true;
    }
    return false;
}

/// Stands up before a row, sits down after it and before the bay; true while it is busy with that.
bool Player::elevate(VehicleController& car) {
    ElevatorScript_A22* lift = car.gameObject().getComponent<ElevatorScript_A22>();
    if (!lift || !lift->StandUp || !lift->SitDown) return false;
    bool lowered = lift->StandUp->activeSelf(), raised = lift->SitDown->activeSelf();
    if (!lowered && !raised) return true;  // half-way: wait
    GameObject* bay = activeBay(car.transform().position());
    bool nearBay = bay && flat(bay->transform().position(), car.transform().position()) < 22;
    bool want = lowered ? parkedCarAhead(car, 8 + 1.2f * std::abs(car.speed()), 2.6f) && !nearBay
                        : !(parkedCarAhead(car, 10, 3.0f) || parkedCarAhead(car, 3, 3.0f)) || nearBay;
    if (!want) return false;
    // stop first, then press the button on screen (a late or an early press now and then)
    if (std::abs(car.speed()) > 0.3f && !chance(0.02f)) {
        setSteer(0);
        stopPedal(car.speed());
        return true;
    }
    setPedal(0);
    if (GameObject* button = lowered ? lift->StandUp : lift->SitDown)
        if (Button* b = button->getComponent<Button>()) b->click();
    return true;
}

void Player::decide(VehicleController& car) {
    Vec3 at = car.transform().position();
    float v = car.speed();
    if (frame_ < stopUntil_) {  // looking round
        setSteer(0);
        stopPedal(v);
        return;
    }
    if (frame_ < reverseUntil_ || frame_ < backOutUntil_) {  // backing up, wheel turned one way
        setPedal(-1);
        return;
    }
    if (elevate(car)) {
        progressFrame_ = frame_;  // standing still on purpose
        return;
    }
    // made no way for 2 s with the gas held: back out with the wheel the other way
    if (flat(at, progressAt_) > 1.0f || pedalWay_ != 1) {
        progressAt_ = at;
        progressFrame_ = frame_;
    } else if (frame_ - progressFrame_ > 2 * kFps) {
        backOutUntil_ = frame_ + static_cast<int>(uniform(1.0f, 2.5f) * kFps);
        setSteer(chance(0.5f) ? 1 : -1);
        progressFrame_ = frame_;
        return;
    }
    if (chance(0.015f)) stopUntil_ = frame_ + static_cast<int>(uniform(1, 3) * kFps);
    if (chance(0.008f)) {
        reverseUntil_ = frame_ + static_cast<int>(uniform(0.8f, 2) * kFps);
        setSteer(static_cast<int>(uniform(-1.5f, 1.5f)));
    }
    // where to: along the road (or the checkpoints on water), then into the bay
    Vec3 target = at + car.transform().forward() * 10.0f;
    float wanted = cruise_;
    GameObject* bay = activeBay(at);
    GameObject* approach = bay ? child(*bay, "BayApproach") : nullptr;
    GameObject* touch = bay ? child(*bay, "BayTouch") : nullptr;
    float toBay = bay ? flat(bay->transform().position(), at) : 1e9f;
    if (approach && touch && toBay < 26) {
        Vec3 a = approach->transform().position(), k = touch->transform().position();
        bool past = dot(at - a, k - a) > 0;
        target = past ? k + (k - a) * 0.5f : a;
        wanted = std::min(cruise_, 2.5f);
    } else if (line_.size() >= 2) {
        float along = project(line_, at).first;
        float look = 4 + 0.8f * std::abs(v);
        Vec3 p = pointAt(line_, std::min(along + look, lineLength_));
        Vec3 q = pointAt(line_, std::min(along + look + 1, lineLength_));
        Vec3 dir = q - p;
        float len = std::hypot(dir.x, dir.z);
        Vec3 right = len > 1e-3f ? Vec3{dir.z / len, 0, -dir.x / len} : Vec3{};
        target = p + right * lane_;
        if (along + look >= lineLength_ && bay) target = approach ? approach->transform().position() : target;
    } else if (Checkpointt_MG22* gate = first<Checkpointt_MG22>()) {
        target = gate->transform().position();
    } else if (bay) {
        target = bay->transform().position();
    }
    if (opponentAhead(car) && waitedForOpponent_ < 8 * kFps) {
        waitedForOpponent_ += static_cast<int>(reaction_ * kFps);
        wanted = 0;
    } else if (!opponentAhead(car)) {
        waitedForOpponent_ = 0;
    }
    // steer: the angle to the target, too much or too little, and a late correction
    Vec3 local = car.transform().inverseTransformPoint(target);
    float error = std::atan2(local.x, std::max(local.z, 0.5f)) + uniform(-0.08f, 0.08f);
    float duty = std::clamp(std::abs(error) * gain_ / 0.35f, 0.0f, 1.0f);
    steerDuty_ = static_cast<int>(duty * nextDecision_);
    steerPulse_ = error > 0.03f ? 1 : error < -0.03f ? -1 : 0;
    if (v < wanted - 0.5f) setPedal(1);
    else if (v > wanted + 1.0f) setPedal(-1);
    else setPedal(0);
}

void Player::watchForJam(VehicleController& car, double minute) {
    if (&car != watched_) {
        watched_ = &car;
        seen_.clear();
        pedals_.clear();
    }
    seen_.push_back(car.transform().position());
    pedals_.push_back(pedalWay_);
    if (static_cast<int>(seen_.size()) > kJamFrames) {
        seen_.erase(seen_.begin());
        pedals_.erase(pedals_.begin());
    }
    if (static_cast<int>(seen_.size()) < kJamFrames) return;
    if (HitParkingCar_A22::counter >= 4) return;  // the fourth strike fails the mission: the car is held
    ElevatorScript_A22* lift = car.gameObject().getComponent<ElevatorScript_A22>();
    if (lift && lift->StandUp && lift->SitDown && !lift->StandUp->activeSelf() && !lift->SitDown->activeSelf()) return;
    if (GameObject* bay = activeBay(car.transform().position()))
        if (flat(bay->transform().position(), car.transform().position()) < 3) return;
    int gas = 0, back = 0;
    for (int p : pedals_) {
        if (p > 0) ++gas;
        if (p < 0) ++back;
    }
    if (gas < 45 || back < 45) return;  // each way tried for at least 0.75 s
    float moved = 0;
    for (const Vec3& p : seen_) moved = std::max(moved, distance(p, seen_.front()));
    if (moved >= kJamMetres) return;
    tally_.jams.push_back({minute, car.transform().position(), car.gameObject().name()});
    if (verbose_) {
        Vec3 p = car.transform().position();
        bool raised = lift && lift->SitDown && lift->SitDown->activeSelf();
        std::printf("  jam at minute %.1f: %s at %.1f %.1f %.1f, %s, %d wheels down, gas %d back %d frames, %s\n", minute,
                    car.gameObject().name().c_str(), p.x, p.y, p.z, raised ? "raised" : "lowered", car.wheelsOnGround(),
                    gas, back, car.transform().up().y < 0.7f ? "tipped" : "upright");
        RigidBody* rb = car.gameObject().getComponent<RigidBody>();
        std::printf("     strikes %d, kinematic %d, throttle %.2f, brake %.2f, button %s %d\n", HitParkingCar_A22::counter,
                    rb && rb->kinematic(), car.throttleInput, car.brakeInput, lift && lift->StandUp ? lift->StandUp->name().c_str() : "-",
                    lift && lift->StandUp ? lift->StandUp->activeInHierarchy() : -1);
        if (std::getenv("PLAYTEST_TRACE"))
            for (auto& o : scene().objects()) {
                Collider* c = o->getComponent<Collider>();
                if (!c || c->attachedBody() != car.body() || !o->activeInHierarchy()) continue;
                Vec3 q = car.transform().inverseTransformPoint(o->transform().position());
                std::printf("     own: %s %s local %.2f %.2f %.2f%s\n", o->name().c_str(), std::string(c->typeName()).c_str(), q.x, q.y,
                            q.z, c->trigger() ? " trigger" : "");
            }
        for (Collider* c : Physics::solidsAt(p + Vec3{0, 0.5f, 0}, 2.6f)) {
            if (c->attachedBody() == car.body()) continue;
            GameObject& o = c->gameObject();
            Vec3 q = o.transform().position();
            std::printf("     touching: %s (%s) %s at %.1f %.1f %.1f\n", o.name().c_str(), o.parent() ? o.parent()->name().c_str() : "",
                        std::string(c->typeName()).c_str(), q.x, q.y, q.z);
        }
    }
    // as a player would: the reset-car action (a build without one restarts the mission)
    if (callEverywhere("CarReset", "ResetCar")) ++tally_.resets;
    else restart_ = true;
    seen_.clear();
    pedals_.clear();
}

/// The kit's own rescues of a car resting off its wheels or wedged, from its log lines.
void Player::countRescues() {
    const auto& lines = LogSink::get().recent();
    if (lines.empty()) return;
    for (const std::string& line : lines)
        if (line.find("set down clear:") != std::string::npos) {
            ++tally_.setDown;
            if (verbose_) std::printf("  %s\n", line.c_str());
        }
    LogSink::get().forget();  // each line counted once
}

void Player::playMission(int level, long long& framesLeft, double& clockMinutes) {
    Settings::setInt("level_number", level);
    if (!Runtime::current()->loadSceneNow("GamePlay_A22")) {
        framesLeft = 0;
        return;
    }
    Runtime::current()->frame(1.0 / kFps);
    GameObject* vm = Find::byTag("VManager");
    GameObject* steer = named("SteerControl");
    controls_.pedal = vm ? vm->getComponent<Controlsvertical>() : nullptr;
    controls_.steer = steer ? steer->getComponent<Controlshorizontal>() : nullptr;
    VehicleManager* manager = vm ? vm->getComponent<VehicleManager>() : nullptr;
    if (!controls_.pedal || !controls_.steer || !manager) {
        std::printf("level %d: no pedal, steering or vehicle manager\n", level);
        framesLeft = 0;
        return;
    }
    pedalWay_ = steerWay_ = 0;
    cruise_ = uniform(3.5f, 8.5f);
    gain_ = uniform(0.5f, 1.8f);
    reaction_ = uniform(0.15f, 0.5f);
    lane_ = uniform(-2.8f, 2.8f);
    stopUntil_ = reverseUntil_ = backOutUntil_ = waitedForOpponent_ = 0;
    frame_ = nextDecision_ = 0;
    line_ = roadLine();
    lineLength_ = lineLength(line_);
    watched_ = nullptr;
    restart_ = false;
    // the mission dialog's start button, after a moment's reading
    for (int i = 0; i < static_cast<int>(uniform(0.5f, 2) * kFps); ++i) Runtime::current()->frame(1.0 / kFps);
    if (GameObject* start = named("Start"))
        if (Button* b = start->getComponent<Button>()) b->click();
    ++tally_.missions;
    int decisionFrames = 1;
    bool flown = false;
    while (framesLeft > 0) {
        Runtime::current()->frame(1.0 / kFps);
        --framesLeft;
        ++frame_;
        clockMinutes += 1.0 / (kFps * 60.0);
        if (shown("SuccessDialog")) {
            ++tally_.won;
            break;
        }
        if (shown("FailedDialog") || shown("TimesUpDialog") || shown("GameOverDialog") || restart_) break;
        VehicleController* car = manager->m_currentVehicle;
        if (!car || !shown("GameControls")) continue;
        // thrown into the air: rising faster than any slope or stand-up lifts a car
        RigidBody* rb = car->body();
        bool flying = rb && rb->velocity().y > 4.0f;
        if (flying && !flown) {
            ++tally_.flights;
            Vec3 q = car->transform().position();
            if (verbose_) std::printf("  flight at minute %.1f: %s at %.1f %.1f %.1f\n", clockMinutes, car->gameObject().name().c_str(), q.x, q.y, q.z);
        }
        flown = flying;
        if (--nextDecision_ <= 0) {
            decisionFrames = std::max(1, static_cast<int>(reaction_ * kFps * uniform(0.6f, 1.4f)));
            nextDecision_ = decisionFrames;
            decide(*car);
        }
        // steering pulses within a decision: a touch held for part of it
        setSteer(frame_ < reverseUntil_ || frame_ < backOutUntil_ ? steerWay_
                 : decisionFrames - nextDecision_ < steerDuty_ ? steerPulse_ : 0);
        if (std::getenv("PLAYTEST_TRACE") && frame_ % 15 == 0) {
            Vec3 q = car->transform().position();
            ElevatorScript_A22* lift = car->gameObject().getComponent<ElevatorScript_A22>();
            std::printf("    t=%.2f %s %.2f %.2f %.2f v=%.2f wheels %d pedal %d steer %d up %d down %d\n", frame_ / 60.0,
                        car->gameObject().name().c_str(), q.x, q.y, q.z, car->speed(), car->wheelsOnGround(), pedalWay_,
                        steerWay_, lift && lift->StandUp->activeSelf(), lift && lift->SitDown->activeSelf());
            if (lift && lift->LerpScript && lift->WheelFL && lift->CylinderLeftFront) {
                Vec3 b = lift->LerpScript->transform().localPosition(), w = lift->WheelFL->transform().localPosition();
                Vec3 wr = lift->WheelFR->transform().localPosition();
                std::printf("        body %.2f %.2f %.2f wheelFL %.2f %.2f %.2f wheelFR %.2f cyl %d up %.2f\n", b.x, b.y, b.z, w.x, w.y, w.z, wr.x,
                            lift->CylinderLeftFront->activeInHierarchy(), car->transform().up().y);
            }
        }
        watchForJam(*car, clockMinutes);
        countRescues();
    }
    setPedal(0);
    setSteer(0);
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 60;
    unsigned seed = 1;
    bool verbose = false;
    std::vector<int> levels;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc) minutes = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--level") && i + 1 < argc) levels.push_back(std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) seed = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--verbose")) verbose = true;
        else {
            std::fprintf(stderr, "usage: playtest [--minutes N] [--level L ...] [--seed S] [--verbose]\n");
            return 2;
        }
    }
    if (levels.empty())
        for (int l = 0; l < 14; ++l) levels.push_back(l);
    LogSink::get().setEcho(false);
    Runtime rt({STRADDLE_SOURCE_ASSETS, "", true});
    SettingsStore settings("");
    rt.scanBuild();
    int jammed = 0;
    std::printf("level | game hours | missions | won | set down clear | resets | flights | jams | jams per hour\n");
    for (int level : levels) {
        Tally tally;
        Player player(seed * 1000u + static_cast<unsigned>(level), tally, verbose);
        long long framesLeft = static_cast<long long>(minutes * 60 * kFps);
        double clock = 0;
        while (framesLeft > 0) player.playMission(level, framesLeft, clock);
        tally.hours = clock / 60;
        std::printf("%5d | %10.2f | %8d | %3d | %14d | %6d | %7d | %4zu | %.2f\n", level, tally.hours, tally.missions,
                    tally.won, tally.setDown, tally.resets, tally.flights, tally.jams.size(), tally.hours > 0 ? tally.jams.size() / tally.hours : 0);
        for (const Jam& j : tally.jams)
            std::printf("      jam: minute %.1f, %s at %.1f %.1f %.1f\n", j.minute, j.vehicle.c_str(), j.at.x, j.at.y, j.at.z);
        std::fflush(stdout);
        if (!tally.jams.empty()) ++jammed;
    }
    return jammed ? 1 : 0;
}
