// The level table on the gameplay fixture: what creation prepares and what the mission start
// shows, hides, places, resets and counts down, level by level.
#include <map>
#include <set>

#include "car/VehicleManager.h"
#include "gameplay_fixture.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace straddle {
namespace {

using testing::GameplayScene;

// Everything a level may show or hide.
const std::vector<std::string> kLevelObjects = {
    "car1", "car2", "car3", "car4", "LoadedTruck", "Dummytruck", "Shipp", "LoadedAmbulance", "LoadedCar",
    "ShipAmbulance", "ShipCar", "Cityenv", "HillsEnv", "L3Hidefnce", "loaded2", "loaded3", "loaded4",
    "L4Data", "lftbtn", "rghtbtn", "L6DummyCars", "L7DummyCars", "PPL1", "PPL5", "PPL6", "PPL5N", "PPL6N",
    "PPL7N", "PPL8", "PPL8N", "PPL9N", "PPL10N", "PPL11N", "PPL12N"};
// The objects whose position and velocity are checked at every level. Each is also in
// kLevelObjects, so its visibility is checked there.
const std::vector<std::string> kVehicles = {"car1", "car2", "car3", "car4", "LoadedTruck", "Dummytruck", "Shipp"};

// What one level's mission start must do. The row is complete: an object in neither set must keep
// its visibility, a vehicle without an anchor must stay where it was, and one not named for a
// reset must keep its speed. A new effect in the mission start therefore needs an entry here.
struct MissionRow {
    int level;
    const char* logLine;  ///< null: none before "TimeControllr false"
    std::set<std::string> shown, hidden;
    std::map<std::string, std::string> placed;  ///< vehicle -> anchor
    const char* velocityReset;                  ///< null: none
    int countdown;                              ///< 0: left disabled
    bool carsThreeAndFour;                      ///< vehicle list 0 = car3, 1 = car4, car3 selected
    bool cameraOnCar3;
};

const std::set<std::string> kHills = {"HillsEnv"}, kNoCity = {"Cityenv"};

// Level 2, for example, logs "Level=12", shows car1, car2 and PPL6, hides the fence and three
// loads, moves car1, car2 and Dummytruck to their L6 anchors, stops car1 and sets 120 s. The rows
// with 130 s are the levels that kCreationRows gives a vehicle, and they reset no velocity. Level
// 14 has no row of its own in the mission start: only the two common lines appear and the
// countdown stays disabled.
const std::vector<MissionRow> kMissionRows = {
    {0, "Level=10", {"PPL1"}, {}, {{"car1", "L1CP1"}, {"car2", "L1cp2"}}, "car1", 120, false, false},
    {1, "Level=11", {}, {}, {}, nullptr, 130, false, false},
    {2, "Level=12", {"car1", "car2", "PPL6"}, {"L3Hidefnce", "loaded2", "loaded3", "loaded4"},
     {{"car1", "L6CP1"}, {"car2", "L6cp2"}, {"Dummytruck", "L6truckpos"}}, "car1", 120, false, false},
    {3, "Level=13", {"Shipp", "L4Data"}, {"lftbtn", "rghtbtn"}, {}, nullptr, 130, false, false},
    {4, "Level=14", {"HillsEnv", "PPL5N"}, {"Cityenv", "L3Hidefnce"},
     {{"Dummytruck", "dummytruckpose"}, {"car1", "L5NCP1"}, {"car2", "L5Ncp2"}}, "car1", 120, false, false},
    {5, "Level=15", {"HillsEnv"}, {"Cityenv"}, {{"LoadedTruck", "loadedtruckposeL6"}}, nullptr, 130, false, false},
    {6, "Level=16", {"HillsEnv", "car1", "car2", "PPL7N"}, {"Cityenv", "L3Hidefnce", "loaded2", "loaded3", "loaded4"},
     {{"car1", "L7NCP1"}, {"car2", "L7Ncp2"}, {"Dummytruck", "L7Ntruckpos"}}, "car1", 120, false, false},
    {7, "Level=17", {"HillsEnv", "car3", "car4", "PPL8N"},
     {"Cityenv", "L3Hidefnce", "loaded2", "loaded3", "loaded4", "car1", "car2"},
     {{"car3", "L8NCP1"}, {"car4", "L8Ncp2"}, {"Dummytruck", "L8Ntruckpos"}}, "car3", 120, true, false},
    {8, "Level=18", {"HillsEnv", "LoadedAmbulance"}, {"Cityenv", "LoadedCar"},
     {{"LoadedTruck", "loadedtruckposeL9"}}, nullptr, 130, false, false},
    {9, "Level=19", {"HillsEnv", "car3", "car4", "PPL10N"}, {"Cityenv", "L3Hidefnce", "car1", "car2"},
     {{"Dummytruck", "dummytruckposeL10N"}, {"car3", "L10NCP1"}, {"car4", "L10Ncp2"}}, "car1", 120, true, true},
    {10, "Level=110", {"Cityenv", "ShipAmbulance", "Shipp", "L4Data"}, {"HillsEnv", "ShipCar", "lftbtn", "rghtbtn"},
     {}, nullptr, 130, false, false},
    {11, "Level=111", {"Cityenv", "car3", "car4", "PPL11N"}, {"HillsEnv", "L3Hidefnce", "car1", "car2"},
     {{"Dummytruck", "dummytruckposeL11N"}, {"car3", "L11NCP1"}, {"car4", "L11Ncp2"}}, "car3", 120, true, true},
    {12, "Level=112", {"Cityenv", "LoadedAmbulance"}, {"HillsEnv", "LoadedCar"},
     {{"LoadedTruck", "loadedtruckposeL12N"}}, nullptr, 130, false, false},
    {13, "Level=13", {"Cityenv", "car3", "car4", "PPL8", "L6DummyCars", "L7DummyCars"},
     {"HillsEnv", "loaded2", "loaded3", "loaded4", "car1", "car2"},
     {{"car3", "L14CP1"}, {"car4", "L14cp2"}, {"Dummytruck", "L14truckpos"}}, "car3", 120, true, false},
    {14, nullptr, {}, {}, {}, nullptr, 0, false, false},
};

// The accessors look their component up on each call. The tests reload the scene for every row, so
// a reference kept from one row must not be used in the next.
class LevelTable : public GameplayScene {
protected:
    VehicleManager& manager() { return component<VehicleManager>("VManager"); }
    CameraController& cameraController() { return component<CameraController>("Main Camera"); }
    RigidBody& body(const std::string& name) { return component<RigidBody>(name); }
};

// Compares position and forward direction within a small tolerance. A roll about the forward axis
// would not be noticed.
void expectAt(GameObject& o, GameObject& anchor, const std::string& what) {
    Vec3 p = o.transform().position(), a = anchor.transform().position();
    EXPECT_NEAR(distance(p, a), 0, 1e-4) << what;
    Vec3 forward = o.transform().forward(), anchorForward = anchor.transform().forward();
    EXPECT_NEAR(distance(forward, anchorForward), 0, 1e-4) << what;
}

TEST_F(LevelTable, MissionStartAppliesEachLevelsRow) {
    for (const MissionRow& row : kMissionRows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        // Each row gets a newly loaded scene, so changes made by the previous level cannot leak
        // into this one.
        openGameplay(row.level);

        // Turn every object the row touches the other way first, so each show and hide shows.
        std::map<std::string, bool> before;
        for (auto& name : kLevelObjects) {
            if (row.shown.count(name)) object(name).hide();
            if (row.hidden.count(name)) object(name).show();
            // Recorded after the flip. For an object the row does not name, this is simply its
            // state after the opening, which must survive the start.
            before[name] = object(name).activeSelf();
        }
        std::map<std::string, Vec3> where;
        for (auto& name : kVehicles) {
            where[name] = object(name).transform().position();
            // Any nonzero velocity would do; this one has length sqrt(14), about 3.74. It makes a
            // reset to 0 visible, and equally a vehicle stopped by mistake.
            body(name).setVelocity({1, 2, 3});
        }
        GameObject* targetBefore = cameraController().target;
        // Drops the lines logged while loading and opening, so that the comparison below sees the
        // start's lines alone.
        skipLines();

        // No frame runs between this call and the end of the row's checks. Physics would otherwise
        // change the positions and speeds, and the countdown would no longer hold its exact
        // starting value.
        mission().StartMission();

        std::vector<std::string> expectedLog;
        // The lists are compared whole, so order counts: the level's line, then the countdown's,
        // then the closing one.
        if (row.logLine) expectedLog.push_back(row.logLine);
        expectedLog.push_back("TimeControllr false");
        expectedLog.push_back("HBB GamePlay");
        EXPECT_EQ(newLines(), expectedLog);

        for (auto& name : kLevelObjects) {
            // Named objects must end as the row says, and the others as recorded. Level 1 names
            // none, so there the whole list must be unchanged.
            bool expected = row.shown.count(name) ? true : row.hidden.count(name) ? false : before[name];
            EXPECT_EQ(object(name).activeSelf(), expected) << name;
        }
        for (auto& name : kVehicles) {
            auto placed = row.placed.find(name);
            if (placed != row.placed.end())
                expectAt(object(name), object(placed->second), name + " at " + placed->second);
            else
                EXPECT_NEAR(distance(object(name).transform().position(), where[name]), 0, 1e-4) << name << " stays";
            bool reset = row.velocityReset && name == row.velocityReset;
            // Only the length is compared: 0 for the reset vehicle, about 3.74 for the others,
            // including those that were moved. Being placed at an anchor does not by itself stop a
            // vehicle.
            const float expectedSpeed = reset ? 0.0f : Vec3{1, 2, 3}.length();
            EXPECT_NEAR(body(name).velocity().length(), expectedSpeed, 1e-4) << name;
            if (reset) {
                EXPECT_EQ(body(name).constraints(), 0) << name;
            }
        }

        EXPECT_EQ(countdown().enabled(), row.countdown != 0);
        if (row.countdown) {
            EXPECT_FLOAT_EQ(countdown().timeToCompleteLevel, static_cast<float>(row.countdown));
        }

        if (row.carsThreeAndFour) {
            // Guards the indexing below. A failure here ends the whole test, so the later levels
            // are not checked.
            ASSERT_GE(manager().vehicles.size(), 2u);
            // ourvehicles holds the objects and vehicles their controllers, matched by index. Both
            // lists have to change together, or the selected index 0 would mean car3 in one and
            // another vehicle in the other.
            EXPECT_EQ(manager().ourvehicles[0], &object("car3"));
            EXPECT_EQ(manager().ourvehicles[1], &object("car4"));
            EXPECT_EQ(manager().vehicles[0], object("car3").getComponent<VehicleController>());
            EXPECT_EQ(manager().vehicles[1], object("car4").getComponent<VehicleController>());
            EXPECT_EQ(manager().m_currentVehicleIdx, 0);
        }
        // Selecting car3 and aiming the camera at it are separate steps: levels 9 and 11 do both,
        // while levels 7 and 13 select car3 and leave the camera's target alone.
        EXPECT_EQ(cameraController().target, row.cameraOnCar3 ? &object("car3") : targetBefore);
    }
}

// What loading the scene prepares before the mission start. Levels without a vehicle keep the
// scene's own setup, with car1 first in the list.
struct CreationRow {
    int level;
    const char* vehicle;  ///< null: creation prepares nothing
    const char* props;    ///< prop group shown with the truck; null for the ship
};

const std::vector<CreationRow> kCreationRows = {
    {0, nullptr, nullptr}, {1, "LoadedTruck", "PPL5"}, {2, nullptr, nullptr}, {3, "Shipp", nullptr},
    {4, nullptr, nullptr}, {5, "LoadedTruck", "PPL6N"}, {6, nullptr, nullptr}, {7, nullptr, nullptr},
    {8, "LoadedTruck", "PPL9N"}, {9, nullptr, nullptr}, {10, "Shipp", nullptr}, {11, nullptr, nullptr},
    {12, "LoadedTruck", "PPL12N"}, {13, nullptr, nullptr}, {14, nullptr, nullptr},
};

// Checks the state straight after loading. The mission start changes some of the same objects
// later, so its effects are kept out by never calling it here.
TEST_F(LevelTable, CreationPreparesOnlyTheTruckAndShipLevels) {
    for (const CreationRow& row : kCreationRows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        skipLines();
        loadGameplay(row.level);  // creation has run; no frame yet
        EXPECT_EQ(newLines(), std::vector<std::string>{"Test level No"});
        EXPECT_EQ(mission().Num, row.level);
        // The baseline for a level that prepares nothing. A vehicle row then hides the four cars
        // and Dummytruck and shows its own entries: level 5 ends with LoadedTruck and PPL6N active
        // and the other listed objects inactive.
        std::map<std::string, bool> expected = {{"car1", true}, {"car2", true}, {"car3", false}, {"car4", false},
                                                {"Dummytruck", true}, {"LoadedTruck", false}, {"Shipp", false},
                                                {"PPL5", false}, {"PPL6N", false}, {"PPL9N", false}, {"PPL12N", false}};
        if (row.vehicle) {
            for (auto name : {"car1", "car2", "car3", "car4", "Dummytruck"}) expected[name] = false;
            expected[row.vehicle] = true;
            if (row.props) expected[row.props] = true;
        }
        for (auto& [name, active] : expected) EXPECT_EQ(object(name).activeSelf(), active) << name;

        if (row.vehicle) {
            // Entry 0 must be replaced in both lists, object and controller alike. The checked
            // access throws on an empty list instead of reading past its end.
            EXPECT_EQ(manager().ourvehicles.at(0), &object(row.vehicle));
            EXPECT_EQ(manager().vehicles.at(0), object(row.vehicle).getComponent<VehicleController>());
        } else {
            EXPECT_EQ(manager().ourvehicles.at(0), &object("car1"));
        }
        // Truck and ship levels are followed from higher and farther back, 34 up and 16 behind,
        // against 5 and 10 for the cars.
        EXPECT_FLOAT_EQ(cameraController().followHeight, row.vehicle ? 34.0f : 5.0f);
        EXPECT_FLOAT_EQ(cameraController().followDistance, row.vehicle ? 16.0f : 10.0f);
    }
}

TEST_F(LevelTable, WithoutAChosenLevelLevelZeroIsBuilt) {
    // A negative level stores nothing, so the scene has to fall back by itself. The checks below
    // match the level 0 row: its log line, PPL1 and 120 s.
    loadGameplay(-1);
    frames(1);
    mission().StartMission();
    EXPECT_TRUE(logged("Level=10"));
    EXPECT_TRUE(shown("PPL1"));
    EXPECT_FLOAT_EQ(countdown().timeToCompleteLevel, 120);
}

TEST_F(LevelTable, TheMissionStartShowsTheDrivingScreenAndTheBanner) {
    openGameplay(0);
    EXPECT_TRUE(shown("missionDialoge"));
    // Freezing both cars first makes the release observable; constraints that were already 0 would
    // pass without it.
    body("car1").setConstraints(kFreezeAll);
    body("car2").setConstraints(kFreezeAll);
    ads_.calls.clear();
    startMission();
    EXPECT_FALSE(shown("missionDialoge"));
    for (auto name : {"pauseButton", "Timebar", "gamecontrols", "enemy1", "enemy2"}) EXPECT_TRUE(shown(name)) << name;
    EXPECT_EQ(body("car1").constraints(), 0);
    EXPECT_EQ(body("car2").constraints(), 0);
    // The recorded calls are compared as one sequence, so the banner must be shown before the
    // others are hidden, and no further call may come between or after.
    EXPECT_EQ(ads_.calls, testing::concat({testing::kShowBanner, testing::kHideBanner2, testing::kHideBigBanner}));
    // The back key may pause only from the next frame on.
    EXPECT_TRUE(missionstart_A22::again);
    frames(1);
    EXPECT_FALSE(missionstart_A22::again);
}

TEST_F(LevelTable, AMyCarsEntryWithoutABodyEndsTheReleaseAndTheStartGoesOn) {
    openGameplay(0);
    body("car2").setConstraints(kFreezeAll);
    body("car3").setConstraints(kFreezeAll);
    // The middle entry is a prop group without a rigid body. The release walks the list in order,
    // so car3 is freed, PPL5 stops the walk, and car2 stays frozen although it has a body. The
    // failure is confined to the release: props, countdown and the closing log line still follow.
    mission().myCars = {&object("car3"), &object("PPL5"), &object("car2")};
    mission().StartMission();
    EXPECT_EQ(body("car3").constraints(), 0);
    EXPECT_EQ(body("car2").constraints(), kFreezeAll);  // after the faulty entry
    EXPECT_TRUE(shown("PPL1"));
    EXPECT_TRUE(countdown().enabled());
    EXPECT_TRUE(logged("HBB GamePlay"));
}

TEST_F(LevelTable, AMissingSceneObjectEndsTheOperationAtThatStep) {
    openGameplay(0);
    // Unlike the faulty myCars entry, a missing object ends the entire start. The level's line is
    // already logged when the step that shows PPL1 fails; the placements, the countdown and the
    // last two log lines come later and never happen.
    mission().PPL1 = nullptr;
    Vec3 car1 = object("car1").transform().position();
    // Compared as a difference, so errors logged during loading do not count.
    int errorsBefore = LogSink::get().errorCount();
    // Goes through the button, so the failure is reported as a logged error and the test carries
    // on to inspect what was left half done.
    button("startButton").click();
    EXPECT_GT(LogSink::get().errorCount(), errorsBefore);
    EXPECT_TRUE(logged("Level=10"));
    EXPECT_NEAR(distance(object("car1").transform().position(), car1), 0, 1e-4);  // placements never ran
    EXPECT_FALSE(countdown().enabled());
    EXPECT_FALSE(logged("TimeControllr false"));
    EXPECT_FALSE(logged("HBB GamePlay"));
}

}  // namespace
}  // namespace straddle
