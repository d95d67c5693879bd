#pragma once
// What game code asks of the engine: time, scenes, finding objects, the log, the app.
// All calls are for the frame-loop thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace straddle {

class GameObject;

namespace Time {
/// Game-time delta of this frame in seconds (real delta × time scale); inside a physics step,
/// the physics step's length. 0 while the time scale is 0.
float delta();
/// Real-time delta of this frame in seconds, capped at 0.25; unaffected by the time scale.
float realDelta();
/// Length of one physics step in seconds (1/60).
float physicsStep();
/// Game time since the scene started, in seconds.
double sinceSceneStart();
/// The global time scale; 0 freezes the game, 1 is normal speed.
float scale();
void setScale(float scale);
/// Frames since the process started.
long long frame();
}  // namespace Time

namespace Scenes {
/// Replaces the current scene at the end of this frame. An unknown index or name logs an error.
void load(int buildIndex);
void load(std::string_view name);
int currentIndex();
const std::string& currentName();
}  // namespace Scenes

namespace Find {
/// First active object with this name, in scene order; persistent objects are searched too.
GameObject* byName(std::string_view name);
/// First active object with this tag.
GameObject* byTag(std::string_view tag);
std::vector<GameObject*> allByTag(std::string_view tag);
/// "Root/Child/Grandchild" from a root object; active objects only.
GameObject* byPath(std::string_view path);
}  // namespace Find

namespace Objects {
/// Makes a copy of a prefab (assets/prefabs/NAME.json) under `parent` (null: a scene root).
/// Returns null, with an error line, when the prefab does not load.
GameObject* instantiate(std::string_view prefab, GameObject* parent = nullptr);
/// Makes an empty object.
GameObject* create(std::string name, GameObject* parent = nullptr);
}  // namespace Objects

namespace Log {
/// "I <frame> message" on stdout and the log file.
void info(std::string_view message);
/// "E <frame> message".
void error(std::string_view message);
}  // namespace Log

namespace App {
/// Frames per second the window aims at; headless runs ignore it.
void setTargetFrameRate(int fps);
int targetFrameRate();
/// Opens an http, https or market address with the device's handler; anything else is refused.
void openUrl(std::string_view address);
/// Ends the run after this frame.
void quit();
/// "android", "linux" ...; the game's Android-only paths compare against "android".
std::string_view platform();
/// True when no window exists (tests, automation).
bool headless();
/// Started with --debug-keys: the vehicle kit's switch and reset keys keep their kit defaults.
bool debugKeys();
/// What the current scene does when the app goes to the background or its window loses focus
/// (one handler at a time; a scene unload clears it). Empty: nothing happens.
void onBackground(std::function<void()> handler);
/// Runs the background handler, as the window does when focus goes.
void enterBackground();
}  // namespace App

}  // namespace straddle
