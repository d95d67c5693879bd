// The models the scenes name: each exists and loads, and each vehicle's model is built to the
// measures of the collider that stands for it in the physics.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/render/gl_math.h"
#include "engine/render/models.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "support/runtime_fixture.h"

namespace straddle::testing {
namespace {

using nlohmann::json;
using render::Mat4;

/// Every (model, node) a MeshRenderer names in the scene and prefab files, overrides included.
/// An override that names only a node is paired with "" (checked against every model).
void collectModels(const json& j, std::set<std::pair<std::string, std::string>>& out) {
    if (j.is_object()) {
        // A node is stored together with the model beside it. The branch for a model alone comes
        // second, so an object with both isn't also stored as a bare model.
        if (j.contains("node") && j["node"].is_string()) {
            std::string model = j.contains("model") && j["model"].is_string() ? j["model"].get<std::string>() : "";
            out.emplace(model, j["node"].get<std::string>());
        } else if (j.contains("model") && j["model"].is_string()) {
            out.emplace(j["model"].get<std::string>(), "");
        }
        // Goes on into the values even after a match, since further renderers or overrides can sit
        // at any depth. The set drops repeats.
        for (const auto& [_, v] : j.items()) collectModels(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) collectModels(v, out);
    }
}

TEST(Models, EveryModelAndNodeTheScenesNameExistsAndLoads) {
    std::set<std::pair<std::string, std::string>> named;
    for (const char* dir : {"scenes", "prefabs"})
        for (const auto& e : std::filesystem::directory_iterator(sourceAssets() + "/" + dir))
            if (e.path().extension() == ".json") collectModels(json::parse(std::ifstream(e.path())), named);
    ASSERT_FALSE(named.empty()) << "no scene names a model";

    std::map<std::string, render::Model> loaded;
    // Every model in the folder is loaded, including those no scene names, because a node without
    // a model has to be looked for in all of them.
    for (const auto& e : std::filesystem::directory_iterator(sourceAssets() + "/models")) {
        std::string name = e.path().stem().string(), error;
        ASSERT_TRUE(render::loadModel(sourceAssets(), name, loaded[name], error)) << error;
    }
    // Three kinds of pair: a model with a node must have that node, a model alone needs only to
    // exist, and a node alone must occur in at least one model.
    for (const auto& [model, node] : named) {
        if (!model.empty()) {
            ASSERT_TRUE(loaded.count(model)) << "no assets/models/" << model << ".glb";
            if (!node.empty()) {
                EXPECT_TRUE(loaded[model].nodes.count(node)) << model << " has no node " << node;
            }
            continue;
        }
        bool found = false;
        for (const auto& [_, m] : loaded) found = found || m.nodes.count(node);
        EXPECT_TRUE(found) << "an override names node " << node << ", which no model has";
    }
}

TEST(Models, AMissingFileOrNodeIsAnErrorThatNamesIt) {
    render::Model m;
    std::string error;
    EXPECT_FALSE(render::loadModel(sourceAssets(), "no_such_model", m, error));
    EXPECT_NE(error.find("no_such_model"), std::string::npos) << error;
    // A name that climbs out of the models folder has to fail as well.
    EXPECT_FALSE(render::loadModel(sourceAssets(), "../scenes/0_startup", m, error));
    TempDir dir;
    // The text begins with the letters of the binary glTF header but the rest is no valid file, so
    // the loader gets past a missing file and must fail on the content.
    dir.file("models/broken.glb", "glTF but not really");
    EXPECT_FALSE(render::loadModel(dir.path().string(), "broken", m, error));
    EXPECT_NE(error.find("broken"), std::string::npos) << error;
    EXPECT_EQ(render::findModelMesh(sourceAssets(), "cars", "no_such_node", error), nullptr);
    EXPECT_NE(error.find("no_such_node"), std::string::npos) << error;
}

// Binary mode keeps the bytes as they are on platforms that translate line ends. A file that can't
// be opened gives an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Models, ATruncatedModelIsToldOnceNotOnceForEachOfItsNodes) {
    TempDir dir;
    std::string cars = readBytes(sourceAssets() + "/models/cars.glb");
    // The first half of a real model is kept, so the file opens and starts correctly but its data
    // ends too early.
    dir.file("models/cut.glb", cars.substr(0, cars.size() / 2));
    std::vector<std::string> errors;
    // All four lookups must return null, but one alone may fill in the error. The string is new in
    // each round, so text in it can come only from that call. The repeated "body" also covers a
    // node asked for twice.
    for (const char* node : {"", "body", "wheel", "body"}) {
        std::string error;
        EXPECT_EQ(render::findModelMesh(dir.path().string(), "cut", node, error), nullptr) << node;
        if (!error.empty()) errors.push_back(error);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("model \"cut\""), std::string::npos) << errors[0];
}

struct Box {
    // Starts inside out, so the first point sets both corners. If no mesh is found the box stays
    // that way and the comparisons with the collider fail.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    void add(Vec3 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};

/// The bounds, in the prefab root's axes, of every model mesh under `root`, where each object
/// sits as the prefab places it.
Box modelBounds(GameObject& root) {
    Box box;
    std::vector<GameObject*> stack{&root};
    // The root's position and rotation are taken out, so the bounds don't depend on where the
    // prefab stands. Its scale is given as 1 here and so stays in the measured sizes.
    Mat4 toRoot = Mat4::trs(root.transform().position(), root.transform().rotation(), {1, 1, 1}).inverse();
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (GameObject* c : o->children()) stack.push_back(c);
        auto* mr = o->getComponent<MeshRenderer>();
        if (!mr || mr->model.empty()) continue;
        std::string error;
        const render::MeshData* mesh = render::findModelMesh(sourceAssets(), mr->model, mr->node, error);
        // Records the failure and goes on with the other meshes; a fatal assertion can't be used
        // in a function that returns a value.
        if (!mesh) ADD_FAILURE() << error;
        if (!mesh) continue;
        // Read from right to left: the renderer's own size, rotation and offset apply to the mesh
        // first, then the object's world placement, then the step into the root's axes. Another
        // order would scale or turn the offset wrongly.
        Mat4 place = toRoot * Mat4::trs(o->transform().position(), o->transform().rotation(), o->transform().lossyScale()) *
                     Mat4::trs(mr->offset, Quat::euler(mr->rotation), mr->size);
        // Every vertex is placed before it's measured. Turning the corners of the mesh's own box
        // instead would give bounds that are too large for rotated parts.
        for (const auto& v : mesh->vertices) box.add(place.point({v.position[0], v.position[1], v.position[2]}));
    }
    return box;
}

struct FitCase {
    const char* prefab;
    const char* colliderObject;  ///< name of the object whose box collider stands for the vehicle
    bool fullHeight;             ///< the collider also spans the vehicle from the road to its top
};

class ModelFit : public RuntimeTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ModelFit, TheModelMatchesItsColliderWithinFiveCentimetres) {
    const FitCase& c = GetParam();
    // An empty scene is loaded first so that the prefab has one to be created in.
    loadObjects("[]");
    GameObject* root = Objects::instantiate(c.prefab);
    ASSERT_NE(root, nullptr);
    // The word "root" stands for the prefab's top object; any other text is the name of an object
    // below it.
    GameObject* holder = std::string(c.colliderObject) == "root" ? root : root->findChild(c.colliderObject);
    ASSERT_NE(holder, nullptr) << c.colliderObject;
    auto* collider = holder->getComponent<BoxCollider>();
    ASSERT_NE(collider, nullptr);
    // The collider's centre is added to a plain difference of positions, with no rotation or scale
    // applied, so a prefab listed here should have its collider on an object that is neither
    // turned nor scaled against the world.
    Vec3 centre = collider->center + holder->transform().position() - root->transform().position();
    Vec3 half = collider->size * 0.5f;
    Box model = modelBounds(*root);
    const float tol = 0.05f;
    EXPECT_NEAR(model.lo.x, centre.x - half.x, tol) << c.prefab;
    EXPECT_NEAR(model.hi.x, centre.x + half.x, tol) << c.prefab;
    EXPECT_NEAR(model.lo.z, centre.z - half.z, tol) << c.prefab;
    EXPECT_NEAR(model.hi.z, centre.z + half.z, tol) << c.prefab;
    // The parked vehicles alone are compared in height. For the others the collider isn't meant to
    // reach from the road to the top, so just width and length are held to the tolerance.
    if (c.fullHeight) {
        EXPECT_NEAR(model.lo.y, centre.y - half.y, tol) << c.prefab;
        EXPECT_NEAR(model.hi.y, centre.y + half.y, tol) << c.prefab;
    }
}

INSTANTIATE_TEST_SUITE_P(Vehicles, ModelFit, ::testing::Values(
    FitCase{"parked_car", "root", true},
    FitCase{"parked_truck", "root", true},
    FitCase{"elevating_car", "pasted__polySurface1", false},
    FitCase{"opponent_car", "root", false},
    FitCase{"loaded_truck", "root", false},
    FitCase{"ship", "root", false},
    FitCase{"moored_boat", "root", false}));

}  // namespace
}  // namespace straddle::testing

namespace straddle::testing {
namespace {

class TelescopeTest : public RuntimeTest {};

TEST_F(TelescopeTest, TheLastStageReachesTheFootAndTheStagesNestWhenItIsClose) {
    loadObjects(R"([
        {"id": "ram", "name": "Ram", "position": [0, 2, 0], "components": [
            {"type": "Telescope", "foot": "#foot", "top": 0.8, "stageLength": 0.55}], "children": [
            {"id": "s1", "name": "S1"}, {"id": "s2", "name": "S2"}, {"id": "s3", "name": "S3"}]},
        {"id": "foot", "name": "Foot", "position": [0.3, 0.34, 0]}])");
    GameObject* ram = Find::byName("Ram");
    GameObject* foot = Find::byName("Foot");
    // A stage's origin is at its upper end, so its bottom lies one stage length, 0.55, below it.
    auto bottomOf = [](GameObject* stage) { return stage->transform().position().y - 0.55f; };
    // The mount is at 2 + 0.8 = 2.8. With the foot at 0.34 the last stage's top is at 0.89, and
    // the drop of 1.91 is shared by three stages, which puts the first at about 2.163. With the
    // foot at 2.5 a stage hanging from the mount already reaches 2.25, so all three stay at 2.8.
    struct Case { float footY; float lastBottom; float firstTop; };
    // Far: spread evenly, the last one ending at the foot. Close: all nested at the top mount.
    for (Case c : {Case{0.34f, 0.34f, 2.8f - (2.8f - 0.34f - 0.55f) / 3}, Case{2.5f, 2.8f - 0.55f, 2.8f}}) {
        foot->transform().setPosition({0.3f, c.footY, 0});
        frames(1);
        const auto& stages = ram->children();
        EXPECT_NEAR(bottomOf(stages[2]), c.lastBottom, 1e-4) << "foot at " << c.footY;
        EXPECT_NEAR(stages[0]->transform().position().y, c.firstTop, 1e-4) << "foot at " << c.footY;
        // Equality is allowed because nested stages share one height; extended, the second must
        // hang below the first.
        EXPECT_LE(stages[1]->transform().position().y, stages[0]->transform().position().y);
    }
}

}  // namespace
}  // namespace straddle::testing
