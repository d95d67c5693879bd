// Scene and prefab files: what a good file builds, and every error a broken one reports.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene_json.h"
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
    std::vector<std::pair<std::string, std::string>> files = {};  // more assets: path, text
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class BrokenScenes : public SceneFiles, public ::testing::WithParamInterface<BrokenCase> {};

/// An object with `depth` objects nested inside it through "children"; ids NAME<depth> .. NAME0,
/// and the outermost names `parent`, when given.
std::string chainObject(int depth, const std::string& name = "c", const std::string& parent = "") {
    std::string text;
    for (int i = depth; i > 0; --i)
        text += R"({"id": ")" + name + std::to_string(i) + "\"" +
                (i == depth && !parent.empty() ? R"(, "parent": ")" + parent + "\"" : "") + R"(, "children": [)";
    text += R"({"id": ")" + name + "0\"}";
    for (int i = depth; i > 0; --i) text += "]}";
    return text;
}

std::string childrenChain(int depth) { return "[" + chainObject(depth) + "]"; }

/// Objects each naming the one before as its parent: a chain no "children" nesting shows.
std::string parentChain(int length) {
    std::string text = R"([{"id": "p0"})";
    for (int i = 1; i <= length; ++i)
        text += R"(, {"id": "p)" + std::to_string(i) + R"(", "parent": "#p)" + std::to_string(i - 1) + "\"}";
    return text + "]";
}

std::string fieldNested(int depth) {
    return R"([{"id": "a", "components": [{"type": "Linker", "list": )" + std::string(depth, '[') +
           std::string(depth, ']') + "}]}]";
}

/// A prefab whose root holds ten instances of itself.
std::string selfInstancing(const std::string& name) {
    std::string text = R"({"name": ")" + name + R"(", "root": {"id": "r", "children": [)";
    for (int i = 0; i < 10; ++i)
        text += std::string(i ? ", " : "") + R"({"id": "k)" + std::to_string(i) + R"(", "prefab": ")" + name + "\"}";
    return text + "]}}";
}

TEST_P(BrokenScenes, ReportEveryErrorWithFileObjectAndField) {
    for (auto& [path, text] : GetParam().files) assets_.file(path, text);
    auto r = load(GetParam().objects);
    EXPECT_FALSE(r.scene);
    ASSERT_FALSE(r.errors.empty());
    for (auto& m : GetParam().mentions) EXPECT_TRUE(mentions(r.errors, m)) << "missing: " << m << "\nfirst: " << r.errors.front();
    for (auto& e : r.errors)
        EXPECT_TRUE(e.find("s.json") != std::string::npos || e.find("prefabs/") != std::string::npos) << e;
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
    // Wrong kinds and ranges where the loader reads a value itself: never a crash, always named.
    BrokenCase{"NumberForANameAndNoId", R"([{"name": 7}])", {"object ?: missing id"}},
    BrokenCase{"NumberForAnId", R"([{"id": 5, "name": "five"}])", {"object five: field id: expected a string, found the number 5"}},
    BrokenCase{"PrefabRootWithANumberForAnId", R"([{"id": "p", "prefab": "numbered"}])",
               {"numbered.json: object ?: field id: expected a string"},
               {{"prefabs/numbered.json", R"({"name": "numbered", "root": {"id": 5}})"}}},
    BrokenCase{"StringForAName", R"([{"id": "a", "name": ["x"]}])", {"object a: field name: expected a string, found an array"}},
    BrokenCase{"NumberForActive", R"([{"id": "a", "active": 1}])", {"object a: field active: expected true or false"}},
    BrokenCase{"PositionPastAFloat", R"([{"id": "a", "position": [1e300, 0, 0]}])", {"object a: field position: expected [x, y, z]"}},
    BrokenCase{"IntFieldPastAnyInt", R"([{"id": "a", "components": [{"type": "Linker", "count": 6.7e42}]}])",
               {"field Linker.count: wrong value type"}},
    BrokenCase{"IntFieldPastAnInt", R"([{"id": "a", "components": [{"type": "Linker", "count": 3000000000}]}])",
               {"field Linker.count: wrong value type"}},
    BrokenCase{"NumberForAPrefabName", R"([{"id": "p", "prefab": 3}])", {"object p: field prefab: expected a string"}},
    // Depth and size: each would take the stack or the memory without its limit.
    BrokenCase{"ChildrenTenThousandDeep", childrenChain(10000), {"objects nest deeper than 64 levels"}},
    BrokenCase{"ChildrenJustTooDeep", childrenChain(64), {"object c0: objects nest deeper than 64 levels"}},
    BrokenCase{"ParentsTooDeep", parentChain(100), {"objects nest deeper than 64 levels"}},
    // Two chains each shallow enough, the second hung under the first's deepest object.
    BrokenCase{"ParentsStackTwoChains", "[" + chainObject(40, "a") + ", " + chainObject(40, "b", "#a0") + "]",
               {"objects nest deeper than 64 levels (through parent references)"}},
    BrokenCase{"FieldValueThirtyThousandDeep", fieldNested(30000), {"object a: field Linker.list: the value nests deeper than 32"}},
    BrokenCase{"FieldValueJustTooDeep", fieldNested(33), {"the value nests deeper than 32"}},
    BrokenCase{"UnknownKeyDeepOnAPrefabInstance",
               R"([{"id": "p", "prefab": "crate", "junk": )" + std::string(100000, '[') + std::string(100000, ']') + "}]",
               {"object p: unknown key junk"}},
    BrokenCase{"SelfInstancingPrefabFanOut", R"([{"id": "b", "prefab": "bomb"}])",
               {"bomb.json: object r: prefab bomb builds more than 200000 objects"},
               {{"prefabs/bomb.json", selfInstancing("bomb")}}},
    BrokenCase{"SeveralAtOnce", R"([{"id": "a", "components": [{"type": "Nope"}, {"type": "Linker", "count": true, "zzz": 1}]}])", {"Nope", "Linker.count", "Linker.zzz"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFiles, BrokenFilesAreNamedNotParsedBlindly) {
    std::vector<std::pair<std::string, std::string>> cases = {
        {"", "empty file"},
        {R"({"name": "S", "buildIndex": 0, "objects": [)", "not valid JSON"},
        {R"([1, 2, 3])", "expected a JSON object"},
        {R"({"name": "S", "objects": []})", "missing build index"},
        {R"({"buildIndex": 1, "objects": {}})", "missing objects array"},
        {R"({"name": "S", "buildIndex": -1, "objects": []})", "field buildIndex: expected a whole number from 0"},
        {R"({"name": "S", "buildIndex": "9", "objects": []})", "field buildIndex: expected a whole number"},
        {R"({"name": "S", "buildIndex": 6.7e42, "objects": []})", "field buildIndex: expected a whole number"},
        {R"({"name": "S", "buildIndex": 3000000000, "objects": []})", "found the number 3000000000"},
        {R"({"name": 5, "buildIndex": 0, "objects": []})", "field name: expected a string"},
    };
    for (auto& [text, expected] : cases) {
        std::string path = assets_.file("scenes/broken.json", text);
        auto r = SceneLoader(assets_.path().string()).loadScene(path);
        EXPECT_FALSE(r.scene) << text;
        EXPECT_TRUE(mentions(r.errors, expected)) << text << " -> " << (r.errors.empty() ? "" : r.errors.front());
    }
}

TEST_F(SceneFiles, LimitsLeaveRoomForWhatRealScenesHold) {
    // One level short of each limit loads: the limits refuse only what no scene needs.
    EXPECT_TRUE(load(childrenChain(63)).scene) << load(childrenChain(63)).errors.front();
    EXPECT_TRUE(load(parentChain(63)).scene);
    EXPECT_TRUE(load("[" + chainObject(30, "a") + ", " + chainObject(30, "b", "#a0") + "]").scene);
    auto r = load(R"([{"id": "a", "components": [{"type": "Linker", "count": 2147483647,
                       "list": )" + std::string(31, '[') + std::string(31, ']') + "}]}]");
    EXPECT_FALSE(mentions(r.errors, "nests deeper")) << r.errors.front();
}

TEST_F(SceneFiles, TheBuildTableReadsOnlyEachFilesHeader) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // empty when the header reads
        int index = -1;
    };
    const std::vector<Case> cases = {
        {"header first", R"({"name": "S", "buildIndex": 3, "objects": [)", "", 3},  // the rest is never read
        {"header last", R"({"objects": [], "buildIndex": 4, "name": "S"})", "", 4},
        {"empty", "", "empty file"},
        {"not an object", "[1]", "expected a JSON object"},
        {"broken before the header", R"({"objects": [}, "name": "S", "buildIndex": 3})", "not valid JSON"},
        {"string index", R"({"name": "S", "buildIndex": "9", "objects": []})",
         "field buildIndex: expected a whole number from 0 to 2147483647, found a string"},
        {"float index", R"({"name": "S", "buildIndex": 6.7e42, "objects": []})", "field buildIndex: expected a whole number"},
        {"fraction index", R"({"name": "S", "buildIndex": 1.5, "objects": []})", "field buildIndex: expected a whole number"},
        {"negative index", R"({"name": "S", "buildIndex": -1, "objects": []})", "found -1"},
        {"index past an int", R"({"name": "S", "buildIndex": 3000000000, "objects": []})", "found 3000000000"},
        {"object index", R"({"name": "S", "buildIndex": {"a": 1}, "objects": []})", "found an object"},
        {"number name", R"({"name": 5, "buildIndex": 1, "objects": []})", "field name: expected a string"},
        {"no index", R"({"name": "S", "objects": []})", "missing build index"},
        {"no name", R"({"buildIndex": 1, "objects": []})", "missing scene name"},
        {"nested keys do not count", R"({"objects": [{"name": "x", "buildIndex": 1}]})", "missing build index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneHeader h;
        std::string why;
        bool ok = readSceneHeader(assets_.file("scenes/h.json", c.text), h, why);
        EXPECT_EQ(ok, c.error.empty()) << why;
        if (ok) EXPECT_EQ(h.buildIndex, c.index);
        else EXPECT_NE(why.find(c.error), std::string::npos) << why;
    }
    std::string huge = assets_.file("scenes/huge.json", "");
    std::filesystem::resize_file(huge, kMaxSceneFileBytes + 1);  // sparse
    SceneHeader h;
    std::string why;
    EXPECT_FALSE(readSceneHeader(huge, h, why));
    EXPECT_NE(why.find("file too large"), std::string::npos) << why;
}

TEST_F(SceneFiles, TheGamesOwnScenesAndPrefabsPassTheCheck) {
    // The launch no longer checks every scene, so this is where a broken generated file is caught.
    Runtime rt({testing::sourceAssets(), "", true});
    EXPECT_EQ(rt.scanBuild(), std::vector<std::string>{});
    EXPECT_EQ(SceneLoader(testing::sourceAssets()).checkAll(), std::vector<std::string>{});
}

TEST_F(SceneFiles, CheckAllCoversEveryPrefabAndTheBuildTable) {
    assets_.file("scenes/one.json", R"({"name": "One", "buildIndex": 0, "objects": []})");
    assets_.file("scenes/two.json", R"({"name": "Two", "buildIndex": 0, "objects": []})");
    assets_.file("prefabs/bad.json", R"({"name": "bad", "root": {"id": "r", "components": [{"type": "Nope"}]}})");
    auto errors = SceneLoader(assets_.path().string()).checkAll();
    EXPECT_TRUE(mentions(errors, "two.json: build index 0 is taken by "));
    EXPECT_TRUE(mentions(errors, "bad.json: object r: unknown component type Nope"));
}

TEST_F(SceneFiles, APrefabThatFailsHalfWayLeavesNothingInTheScene) {
    struct Case {
        const char* what;
        std::string root;  ///< the prefab's root object
    };
    const Case cases[] = {
        {"a reference that resolves to nothing (found after every object is built)",
         R"({"id": "r", "children": [{"id": "a"}, {"id": "b", "components": [{"type": "Linker", "other": "#nobody"}]}]})"},
        {"an unknown component on the last child",
         R"({"id": "r", "children": [{"id": "a", "children": [{"id": "deep"}]}, {"id": "b", "components": [{"type": "Nope"}]}]})"},
        {"a prefab inside it that is missing",
         R"({"id": "r", "children": [{"id": "a"}, {"id": "b", "prefab": "no_such_prefab"}]})"},
        {"a parent named that is not there", R"({"id": "r", "children": [{"id": "a"}, {"id": "b", "parent": "#gone"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        assets_.file("prefabs/half.json", std::string(R"({"name": "half", "root": )") + c.root + "}");
        Scene scene("S", 0);
        GameObject* holder = scene.add(std::make_unique<GameObject>("Holder", &scene));
        std::vector<std::string> errors;
        EXPECT_EQ(SceneLoader(assets_.path().string()).instantiate("half", scene, holder, errors), nullptr);
        EXPECT_FALSE(errors.empty());
        EXPECT_EQ(scene.objects().size(), 1u);
        EXPECT_TRUE(holder->children().empty());
    }
    // A sound prefab still builds whole under its parent.
    Scene scene("S", 0);
    GameObject* holder = scene.add(std::make_unique<GameObject>("Holder", &scene));
    std::vector<std::string> errors;
    EXPECT_NE(SceneLoader(assets_.path().string()).instantiate("crate", scene, holder, errors), nullptr);
    EXPECT_EQ(scene.objects().size(), 3u);
    EXPECT_EQ(holder->children().size(), 1u);
}

}  // namespace
}  // namespace straddle
