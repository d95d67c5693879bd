/*
 * Gives each test its own scratch folder, runtime and settings store. A test writes a scene as
 * JSON, which passes through a file and SceneLoader into the runtime; it then steps frames and
 * looks objects up by name.
 */
#pragma once
// A headless runtime with an in-memory settings store, for tests that build small scenes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene_loader.h"
#include "engine/settings_store.h"
#include "engine/ui_layout.h"
#include "platform/engine.h"
#include "platform/object.h"

namespace straddle::testing {

inline std::string sourceAssets() { return STRADDLE_SOURCE_ASSETS; }

/// A scratch folder under the system's temp dir, removed with the fixture.
class TempDir {
public:
    TempDir() {
        // The process id separates test programs running at once, the counter separates folders
        // within one.
        static int n = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("straddle-test-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        std::filesystem::create_directories(path_);
    }
    // The error_code form keeps a failed removal from throwing out of a destructor.
    ~TempDir() { std::error_code ec; std::filesystem::remove_all(path_, ec); }
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name, const std::string& text) const {
        auto p = path_ / name;
        // Lets a name carry folders, as in "data/remote-config.json".
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p.string();
    }

private:
    std::filesystem::path path_;
};

class RuntimeTest : public ::testing::Test {
protected:
    explicit RuntimeTest(std::string assets = sourceAssets())
        : rt_({std::move(assets), "", true}), settings_("") {
        // Error counts then start from zero for each test.
        LogSink::get().forget();
        rt_.hooks().pointerInput = dispatchPointerToButtons;
    }

    /// Builds a scene from JSON text ("objects" array of the scene format) and wakes it.
    void loadScene(const std::string& json) {
        std::string path = temp_.file("scene.json", json);
        SceneLoader loader(rt_.options().assetsDir);
        SceneLoadResult r = loader.loadScene(path);
        // ASSERT leaves only this function; the calling test goes on without the new scene.
        ASSERT_TRUE(r.errors.empty()) << r.errors.front();
        rt_.adoptScene(std::move(r.scene));
    }
    /// Wraps an objects array into a scene.
    void loadObjects(const std::string& objectsJson) {
        loadScene(R"({"name": "Test", "buildIndex": 0, "objects": )" + objectsJson + "}");
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt_.frame(1.0 / 60.0);
    }
    // Rounds up to whole frames: 0.51 s is 30.6, so 31. The small subtraction stops rounding noise
    // just above a whole number from adding a frame.
    void seconds(double s) { frames(static_cast<int>(std::ceil(s * 60.0 - 1e-9))); }

    // The scene is searched before the persistent objects, and the first match wins.
    GameObject& object(const std::string& name) {
        if (!rt_.scene()) throw std::runtime_error("no scene loaded (looking for " + name + ")");
        for (auto& o : rt_.scene()->objects())
            if (o->name() == name) return *o;
        for (auto& o : rt_.persistentObjects())
            if (o->name() == name) return *o;
        throw std::runtime_error("no object " + name);
    }
    template <class T> T& component(const std::string& objectName) {
        T* c = object(objectName).getComponent<T>();
        if (!c) throw std::runtime_error(objectName + " has no component");
        return *c;
    }
    bool logged(const std::string& message) const { return LogSink::get().seen(message); }

    // Declared first, so destroyed last: the folder outlasts the runtime and the settings.
    TempDir temp_;
    Runtime rt_;
    SettingsStore settings_;
};

}  // namespace straddle::testing
