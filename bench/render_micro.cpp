// The renderer on a level-sized scene: about 400 meshes (parked cars built from primitives,
// trees, buildings, a ground), a car driving through it with a following camera, and a UI with
// buttons and a timer text that changes every frame. 600 frames at 1280x720 in a real window
// (SDL's offscreen driver, or the display of xvfb-run); prints the window's --stats line.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/runtime.h"
#include "engine/scene_loader.h"
#include "engine/window.h"
#include "platform/object.h"
#include "platform/ui.h"

using namespace straddle;

namespace {

// Writes a whole level as scene JSON, loads it through the scene loader and times frames drawn
// into a real window. The text helpers only build strings; the benchmark opens the window, hands
// the scene to the runtime and hooks drawing into its frame. In each iteration it moves the
// player, the camera and the timer text itself, so the picture follows from the frame number
// alone. It finds those three objects by name, which ties it to the names in levelScene.
std::string car(const std::string& id, float x, float z, const char* color) {
    std::ostringstream s;
    s << R"({"id": ")" << id << R"(", "name": ")" << id << R"(", "position": [)" << x << ", 0, " << z
      << R"(], "components": [{"type": "MeshRenderer", "size": [1.8, 0.7, 4.2], "offset": [0, 0.75, 0], "color": )"
      << color << R"(, "shininess": 0.6}], "children": [
        {"id": ")" << id << R"(c", "name": "cabin", "components": [{"type": "MeshRenderer", "size": [1.6, 0.6, 2.2],
          "offset": [0, 1.4, -0.2], "color": [0.2, 0.25, 0.3, 1], "shininess": 0.9}]})";
    // The wheels come in two pairs, the first at z = 1.4 and the second at -1.4. Their centre
    // height of 0.38 is half of 0.76, so they touch the ground.
    const float wx[] = {-0.9f, 0.9f, -0.9f, 0.9f}, wz[] = {1.4f, 1.4f, -1.4f, -1.4f};
    for (int i = 0; i < 4; ++i)
        s << R"(, {"id": ")" << id << "w" << i << R"(", "name": "wheel", "position": [)" << wx[i] << ", 0.38, " << wz[i]
          << R"(], "components": [{"type": "MeshRenderer", "mesh": "wheel", "size": [0.3, 0.76, 0.76],
              "color": [0.1, 0.1, 0.1, 1]}]})";
    s << "]}";
    return s.str();
}

std::string levelScene() {
    // The colours are kept as ready JSON arrays and put into the text without quotes.
    const char* colors[] = {"[0.85, 0.15, 0.1, 1]", "[0.1, 0.35, 0.8, 1]", "[0.95, 0.8, 0.1, 1]",
                            "[0.9, 0.9, 0.9, 1]", "[0.2, 0.6, 0.3, 1]"};
    std::ostringstream s;
    s << R"({"name": "Bench", "buildIndex": 0, "objects": [
      {"id": "sun", "name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
      {"id": "ground", "name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [400, 1, 400],
        "color": [0.36, 0.38, 0.4, 1]}]},
      {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -12], "rotation": [18, 0, 0],
        "components": [{"type": "Camera"}]})";
    // The counter runs across all rows and gives the ids p0 to p49. With the player that makes 51
    // cars of six meshes each, or 306 of the scene's 407.
    int n = 0;
    // Each row is centred on x = 0 and runs from -14.4 to 14.4; the rows lie at z = 10 to 46.
    // Adding the row number to the colour index shifts the pattern from row to row.
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i < 10; ++i)
            s << ",\n" << car("p" + std::to_string(n++), (i - 4.5f) * 3.2f, 10.0f + row * 9.0f, colors[(row + i) % 5]);
    // car() uses the id as the name too, and the benchmark looks for the name "player".
    s << ",\n" << car("player", 0, 0, "[1, 0.45, 0.05, 1]");
    for (int i = 0; i < 40; ++i) {
        // Odd trees stand on the right and even ones on the left, moved by up to 2 so the line is
        // not quite straight. Tree 5 is at x = 24, z = 5.
        float x = (i % 2 ? 22.0f : -22.0f) + (i % 3), z = i * 5.0f - 20;
        s << R"(, {"id": "t)" << i << R"(", "name": "tree", "position": [)" << x << ", 0, " << z
          << R"(], "components": [{"type": "MeshRenderer", "mesh": "cylinder", "size": [0.4, 2, 0.4], "offset": [0, 1, 0],
              "color": [0.45, 0.3, 0.15, 1]}], "children": [{"id": "t)" << i << R"(l", "name": "leaves",
              "components": [{"type": "MeshRenderer", "mesh": "cone", "size": [2.4, 3.5, 2.4], "offset": [0, 3.5, 0],
              "color": [0.15, 0.5, 0.2, 1]}]}]})";
    }
    // The remainder is either 0 or 7, so even buildings at x = -40 are 8 high and odd ones at x =
    // 40 are 15 high.
    for (int i = 0; i < 20; ++i)
        s << R"(, {"id": "b)" << i << R"(", "name": "building", "position": [)" << (i % 2 ? 40 : -40) << ", 0, "
          << i * 12 - 40 << R"(], "components": [{"type": "MeshRenderer", "size": [12, )" << 8 + (i * 7) % 14
          << R"(, 10], "offset": [0, 6, 0], "color": [0.75, 0.7, 0.62, 1]}]})";
    s << R"(, {"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [)";
    // The buttons are the first children of the canvas, so only the first goes without a comma. At
    // 220 apart and 180 wide they leave gaps of 40.
    for (int i = 0; i < 6; ++i)
        s << (i ? "," : "") << R"({"id": "btn)" << i << R"(", "name": "button", "components": [
            {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "position": [)" << 120 + i * 220
          << R"(, 120], "size": [180, 180]}, {"type": "UIImage", "color": [1, 1, 1, 0.8], "cornerRadius": 40},
            {"type": "Button"}], "children": [{"id": "btn)" << i << R"(t", "name": "label", "components": [
            {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            {"type": "UIText", "text": "GO", "fontSize": 48, "color": [0.1, 0.1, 0.1, 1]}]}]})";
    // The closing brackets end the timer, the canvas with its children and the scene, so nothing
    // can be added after this.
    s << R"(, {"id": "timer", "name": "Timer", "components": [{"type": "UIRect", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
          "pivot": [0.5, 1], "size": [400, 100]}, {"type": "UIText", "text": "0", "fontSize": 64}]}]}]})";
    return s.str();
}

void BM_RenderLevelScene(benchmark::State& state) {
    // The last argument 0 keeps an audio driver that the caller has already chosen.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Offscreen drawing is chosen only if the environment names neither a video driver nor a
    // display, so a run under xvfb-run keeps its own.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string why;
    auto window = Window::open({1280, 720, false, "bench", STRADDLE_SOURCE_ASSETS}, why);
    if (!window) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    Runtime rt({STRADDLE_SOURCE_ASSETS, "", false});
    auto path = std::filesystem::temp_directory_path() / "straddle-render-bench.json";
    // The temporary stream closes here, so the loader on the next line reads a complete file.
    std::ofstream(path) << levelScene();
    SceneLoadResult r = SceneLoader(STRADDLE_SOURCE_ASSETS).loadScene(path.string());
    if (!r.errors.empty()) {
        state.SkipWithError(r.errors.front().c_str());
        return;
    }
    rt.adoptScene(std::move(r.scene));
    // The hook holds references to the window and the runtime. The window is declared first and so
    // outlives rt, which keeps the hook.
    rt.hooks().render = [&] { window->render(rt); };
    GameObject* player = nullptr;
    GameObject* cam = nullptr;
    GameObject* timer = nullptr;
    // The timed loop uses all three pointers without a test, so levelScene must contain each of
    // these names. The scene owns the objects.
    for (auto& o : rt.scene()->objects()) {
        if (o->name() == "player") player = o.get();
        if (o->name() == "Main Camera") cam = o.get();
        if (o->name() == "Timer") timer = o.get();
    }
    int frame = 0;
    for (auto _ : state) {
        window->pumpEvents(rt);
        // 0.08 a frame is 4.8 units a second at 60 fps. In 600 frames the car covers about 48
        // units, enough to pass all the parked rows.
        float z = frame * 0.08f;
        // The sideways sway and the yaw share one angle, as sine and cosine, so the nose points
        // where the car is drifting. Near frame 157 it is about 4 to the side and heads straight
        // on.
        player->transform().setPosition({std::sin(frame * 0.01f) * 4, 0, z});
        player->transform().setEulerAngles({0, std::cos(frame * 0.01f) * 20, 0});
        // The camera stays 12 behind and 5 above, and does not follow the sway.
        cam->transform().setPosition({0, 5, z - 12});
        timer->getComponent<UIText>()->text = std::to_string(600 - frame / 60) + " s";
        rt.frame(1.0 / 60.0);
        ++frame;
    }
    // The screenshot is taken after the loop, so it adds nothing to the frame times.
    if (const char* shot = std::getenv("STRADDLE_BENCH_SHOT")) window->screenshot(shot);
    std::printf("%s\n", window->stats().c_str());
}
// The fixed count makes every run cover the same stretch of road.
BENCHMARK(BM_RenderLevelScene)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
