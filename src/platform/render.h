#pragma once
// What the renderer draws: cameras, meshes, lights and world-space sprites. Pure data for game
// code; the window draws them, headless runs ignore them.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class VehicleController;
class Wheel;

/// Saved setting (int): 1 smooths the scene's edges with a full-screen pass, 0 draws without.
/// Absent means on. An options screen may offer it; the window reads it every frame.
inline constexpr const char* kAntialiasKey = "option_antialias";
/// Saved setting (int): the renderer's tier, 0 light, 1 full. Absent means chosen by the
/// renderer: light on a software rasteriser, full on a GPU (docs/look.md says what each draws).
inline constexpr const char* kQualityKey = "option_quality";

/// The enabled camera on the active object tagged "MainCamera" draws the scene.
class Camera : public Component {
    STRADDLE_COMPONENT(Camera)
    float fieldOfView = 60;  ///< vertical, degrees
    float nearClip = 0.1f, farClip = 1500.0f;  ///< metres
    Color clearColor{0.55f, 0.75f, 0.95f, 1};
    int depth = 0;  ///< among several enabled main cameras, the highest depth draws
};

/// A primitive mesh: "box", "cylinder", "capsule", "sphere", "plane", "wheel", "ramp", "cone",
/// "grid" (a plane of 48 x 48 squares, for a surface whose vertices move: water).
/// The primitive spans 1 m in each axis (a cylinder along y) before `size` and the object scale.
/// With `model` set it draws a model made in Blender instead (assets/models/MODEL.glb, its node
/// `node`, or all of it when `node` is empty) at its modelled size times `size`, its own
/// materials tinted by `color` where the model's material asks for it.
class MeshRenderer : public Component {
    STRADDLE_COMPONENT(MeshRenderer)
    std::string mesh = "box";
    std::string model;
    std::string node;
    /// "" lit as usual; "water": a swell that moves the vertices (on a "grid"), ripples, the sky
    /// reflected and foam along the mesh's edges (the quays); "glow": unlit and bright.
    std::string surface;
    Vec3 size{1, 1, 1};
    Vec3 offset{};       ///< centre in the object's own axes
    Vec3 rotation{};     ///< extra Euler turn of the mesh, degrees
    Color color{0.8f, 0.8f, 0.8f, 1};
    std::string texture;  ///< assets/images/NAME.png; empty: plain colour
    /// Metres one repeat of `texture` covers, laid on the world along each face (asphalt, grass,
    /// walls): a long road and a short one show the same grain. 0: the mesh's own coordinates.
    /// Negative: laid on the sides only, the top in the colour of the texture's bottom-left
    /// corner (a house's walls and its roof).
    float textureScale = 0;
    float shininess = 0.2f;  ///< 0 matte .. 1 chrome
    bool castShadows = true;
};

/// A telescoping hydraulic ram. The object's children are its stages, outermost first; each
/// hangs `stageLength` metres down from its own origin. Every late frame they slide along the
/// object's down axis, evenly spread, so that the last stage reaches the height of `foot` (a
/// wheel): nested when the body sits, drawn out when it stands up.
class Telescope : public Component {
    STRADDLE_COMPONENT(Telescope)
    GameObject* foot = nullptr;
    float top = 0;              ///< where the stages hang from, metres up the object's own y axis
    float stageLength = 0.55f;  ///< metres, as the model's stages are made

    void onLateUpdate() override;
};

/// Soft billboard particles (dust, smoke, sparks): born at the object, thrown up and out at
/// `speed` inside a cone of `spread`, pulled down by `gravity`, growing from `startSize` to
/// `endSize` and fading out over `lifetime` seconds of game time. They face the camera.
class ParticleEmitter : public Component {
    STRADDLE_COMPONENT(ParticleEmitter)
public:
    struct Particle {
        Vec3 position, velocity;  ///< world metres, metres per second
        float age = 0;            ///< seconds
    };
    bool emitting = false;     ///< emits `rate` a second while set
    float rate = 30;           ///< particles per second
    float lifetime = 0.8f;     ///< seconds
    float speed = 1.5f;        ///< m/s at birth
    float spread = 0.6f;       ///< 0 straight up (the object's up) .. 1 a full hemisphere
    float gravity = -1.0f;     ///< m/s² along world y (smoke rises with a positive value)
    float startSize = 0.3f, endSize = 1.2f;  ///< metres across
    Color color{0.75f, 0.7f, 0.62f, 0.6f};  ///< alpha at birth; it fades to 0
    std::string image = "puff";  ///< assets/images/NAME.png
    int maxParticles = 64;

    /// Throws `count` particles at once (a strike's burst), emitting or not.
    void burst(int count);
    const std::vector<Particle>& particles() const { return particles_; }

    void onUpdate() override;
    void onDisable() override { particles_.clear(); }

private:
    void spawn();
    std::vector<Particle> particles_;
    float owed_ = 0;           ///< fraction of a particle carried to the next frame
    unsigned seed_ = 12345u;   ///< own generator: the same run throws the same particles
};

/// Dust at a wheel while its vehicle brakes hard: drives the ParticleEmitter on its object.
class BrakeDust : public Component {
    STRADDLE_COMPONENT(BrakeDust)
public:
    GameObject* vehicle = nullptr;  ///< the object with the VehicleController
    GameObject* wheel = nullptr;    ///< dust only while this wheel (a Wheel) touches the ground
    float minSpeed = 4;             ///< m/s: slower stops raise no dust

    void onUpdate() override;

private:
    FirstComponent<ParticleEmitter> emitter_;
    FirstComponent<VehicleController> car_;
    FirstComponent<Wheel> wheel_;
};

class Light : public Component {
    STRADDLE_COMPONENT(Light)
    Color color{1, 0.97f, 0.9f, 1};
    float intensity = 1.0f;
    Color ambient{0.35f, 0.38f, 0.45f, 1};
};

/// How a setting's world looks past its last object: the sky's colour and clouds, a silhouette on
/// the horizon and the colour grade of the whole picture. The renderer takes the active one
/// nearest the camera (across the ground), so each strip of the world can have its own.
class Backdrop : public Component {
    STRADDLE_COMPONENT(Backdrop)
    /// What stands on the horizon: "city" (a skyline), "hills", "sea" (nothing) or "".
    std::string skyline;
    Color sky{0.55f, 0.75f, 0.95f, 1};        ///< the sky's colour overhead; the camera's when alpha is 0
    Color silhouette{0.52f, 0.6f, 0.68f, 1};  ///< the skyline's colour before the haze
    Color ground{0.5f, 0.52f, 0.5f, 1};       ///< the far ground under the horizon
    Color grade{1, 1, 1, 1};                  ///< a gain on the finished colour: the time of day
    float clouds = 0.5f;                      ///< 0 a clear sky .. 1 overcast
};

/// A flat picture in the world facing its object's forward axis.
class SpriteRenderer : public Component {
    STRADDLE_COMPONENT(SpriteRenderer)
    std::string image;
    Color color{};
    Vec2 size{1, 1};
};

}  // namespace straddle
