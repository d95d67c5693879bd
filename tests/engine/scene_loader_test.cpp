// Scene and prefab files: what a good file builds, and every error a broken one reports.
#include <gtest/gtest.h>

#include "engine/scene_loader.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "support/runtime_fixture.h"

namespace straddle {

class Linker : public Component {
    STRADDLE_COMPONENT(Linker)
    GameObject* other = nullptr;
    std::vector<GameObject*> list;
    MeshRenderer* renderer = nullptr;
    int count = 0;
    std::string label;
    void poke() { ++count; }
};

STRADDLE_REGISTER(Linker) {
    type.field("other", &Linker::other);
    type.field("list", &Linker::list);
    type.field("renderer", &Linker::renderer);
    type.field("count", &Linker::count);
    type.field("label", &Linker::label);
    type.operation("poke", &Linker::poke);
}

namespace {

using testing::TempDir;

class SceneFiles : public ::testing::Test {
protected:
    SceneFiles() {
        assets_.file("prefabs/crate.json", R"({"name": "crate", "root": {
            "id": "crate", "components": [{"type": "Linker", "other": "#lid"}],
            "children": [{"id": "lid", "position": [0, 1, 0],
                          "components": [{"type": "MeshRenderer", "mesh": "box"}]}]}})");
    }
    SceneLoadResult load(const std::string& objects, const std::string& header = R"("name": "S", "buildIndex": 0,)") {
        std::string path = assets_.file("scenes/s.json", "{" + header + R"("objects": )" + objects + "}");
        return SceneLoader(assets_.path().string()).loadScene(path);
    }
    static bool mentions(const std::vector<std::string>& errors, const std::string& what) {
        for (auto& e : errors)
            if (e.find(what) != std::string::npos) return true;
        return false;
    }
    TempDir assets_;
};

TEST_F(SceneFiles, BuildsHierarchyTransformsAndResolvesReferences) {
    auto r = load(R"([
      {"id": "a", "name": "A", "tag": "T", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Linker", "other": "#b", "list": ["#b", "#a"], "renderer": "#b", "count": 4}],
       "children": [{"id": "b", "name": "B", "active": false, "position": [0, 0, 1],
                     "components": [{"type": "MeshRenderer", "color": [1, 0, 0]}]}]}
    ])");
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    GameObject* a = r.scene->byId("a");
    GameObject* b = r.scene->byId("b");
    auto* link = a->getComponent<Linker>();
    EXPECT_EQ(a->tag(), "T");
    EXPECT_EQ(b->parent(), a);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(link->other, b);
    EXPECT_EQ(link->list, (std::vector<GameObject*>{b, a}));
    EXPECT_EQ(link->renderer, b->getComponent<MeshRenderer>());
    EXPECT_EQ(link->count, 4);
    // Child one metre ahead of a parent turned 90 degrees to the right sits at +x.
    Vec3 p = b->transform().position();
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
}

TEST_F(SceneFiles, PrefabInstancesPrefixIdsAndTakeOverrides) {
    auto r = load(R"([
      {"id": "target", "name": "Target"},
      {"id": "c1", "prefab": "crate", "name": "Crate one", "position": [5, 0, 0],
       "overrides": {"lid": {"active": false, "components": {"MeshRenderer": {"mesh": "sphere"}}},
                     "crate": {"components": {"Linker": {"label": "x", "other": "#target"}}}}},
      {"id": "c2", "prefab": "crate"}
    ])");
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    GameObject* c1 = r.scene->byId("c1");
    GameObject* lid1 = r.scene->byId("c1.lid");
    GameObject* lid2 = r.scene->byId("c2.lid");
    ASSERT_TRUE(c1 && lid1 && lid2);
    EXPECT_EQ(c1->name(), "Crate one");
    EXPECT_FALSE(lid1->activeSelf());
    EXPECT_EQ(lid1->getComponent<MeshRenderer>()->mesh, "sphere");
    EXPECT_EQ(lid2->getComponent<MeshRenderer>()->mesh, "box");
    EXPECT_EQ(c1->getComponent<Linker>()->other, r.scene->byId("target"));
    EXPECT_EQ(r.scene->byId("c2")->getComponent<Linker>()->other, lid2);
    EXPECT_NEAR(lid1->transform().position().x, 5, 1e-6);
}

struct BrokenCase {
    const char* name;
    std::string objects;
    std::vector<std::string> mentions;  // every one must appear in some error
};

class BrokenScenes : public SceneFiles, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenScenes, ReportEveryErrorWithFileObjectAndField) {
    auto r = load(GetParam().objects);
    EXPECT_FALSE(r.scene);
    ASSERT_FALSE(r.errors.empty());
    for (auto& m : GetParam().mentions) EXPECT_TRUE(mentions(r.errors, m)) << "missing: " << m << "\nfirst: " << r.errors.front();
    for (auto& e : r.errors) EXPECT_NE(e.find("s.json"), std::string::npos) << e;
}

INSTANTIATE_TEST_SUITE_P(Loader, BrokenScenes, ::testing::Values(
    BrokenCase{"UnknownType", R"([{"id": "a", "components": [{"type": "Nope"}]}])", {"object a", "unknown component type Nope"}},
    BrokenCase{"UnknownField", R"([{"id": "a", "components": [{"type": "Linker", "cuont": 1}]}])", {"Linker.cuont: unknown field"}},
    BrokenCase{"WrongType", R"([{"id": "a", "components": [{"type": "Linker", "count": "four"}]}])", {"field Linker.count: wrong value type"}},
    BrokenCase{"FractionForInt", R"([{"id": "a", "components": [{"type": "Linker", "count": 1.5}]}])", {"Linker.count"}},
    BrokenCase{"Unresolved", R"([{"id": "a", "components": [{"type": "Linker", "other": "#ghost"}]}])", {"Linker.other", "unresolved reference #ghost"}},
    BrokenCase{"MissingComponentOnRef", R"([{"id": "a", "components": [{"type": "Linker", "renderer": "#a"}]}])", {"#a has no MeshRenderer"}},
    BrokenCase{"DuplicateId", R"([{"id": "a"}, {"id": "a"}])", {"object a: duplicate id"}},
    BrokenCase{"MissingId", R"([{"name": "nameless"}])", {"nameless: missing id"}},
    BrokenCase{"ParentCycle", R"([{"id": "a", "parent": "#b"}, {"id": "b", "parent": "#a"}])", {"cycle"}},
    BrokenCase{"UnknownPrefab", R"([{"id": "p", "prefab": "nothing"}])", {"prefab nothing"}},
    BrokenCase{"PrefabPathEscape", R"([{"id": "p", "prefab": "../scenes/s"}])", {"plain file name"}},
    BrokenCase{"BadOverride", R"([{"id": "p", "prefab": "crate", "overrides": {"lidd": {"active": false}}}])", {"no object lidd"}},
    BrokenCase{"BadBinding", R"([{"id": "b", "components": [{"type": "Button", "onClick": [{"target": "#b", "component": "Linker", "operation": "poke"}]}]}])", {"has no Linker"}},
    BrokenCase{"UnknownOperation", R"([{"id": "b", "components": [{"type": "Linker"}, {"type": "Button", "onClick": [{"target": "#b", "component": "Linker", "operation": "pokee"}]}]}])", {"unknown operation Linker.pokee"}},
    BrokenCase{"SeveralAtOnce", R"([{"id": "a", "components": [{"type": "Nope"}, {"type": "Linker", "count": true, "zzz": 1}]}])", {"Nope", "Linker.count", "Linker.zzz"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFiles, BrokenFilesAreNamedNotParsedBlindly) {
    std::vector<std::pair<std::string, std::string>> cases = {
        {"", "empty file"},
        {R"({"name": "S", "buildIndex": 0, "objects": [)", "not valid JSON"},
        {R"([1, 2, 3])", "expected a JSON object"},
        {R"({"name": "S", "objects": []})", "missing build index"},
        {R"({"buildIndex": 1, "objects": {}})", "missing objects array"},
    };
    for (auto& [text, expected] : cases) {
        std::string path = assets_.file("scenes/broken.json", text);
        auto r = SceneLoader(assets_.path().string()).loadScene(path);
        EXPECT_FALSE(r.scene) << text;
        EXPECT_TRUE(mentions(r.errors, expected)) << text << " -> " << (r.errors.empty() ? "" : r.errors.front());
    }
}

TEST_F(SceneFiles, CheckAllCoversEveryPrefabAndTheBuildTable) {
    assets_.file("scenes/one.json", R"({"name": "One", "buildIndex": 0, "objects": []})");
    assets_.file("scenes/two.json", R"({"name": "Two", "buildIndex": 0, "objects": []})");
    assets_.file("prefabs/bad.json", R"({"name": "bad", "root": {"id": "r", "components": [{"type": "Nope"}]}})");
    auto errors = SceneLoader(assets_.path().string()).checkAll();
    EXPECT_TRUE(mentions(errors, "build index 0 used twice"));
    EXPECT_TRUE(mentions(errors, "bad.json: object r: unknown component type Nope"));
}

}  // namespace
}  // namespace straddle
