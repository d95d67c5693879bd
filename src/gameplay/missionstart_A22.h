#pragma once
// The mission controller of the one gameplay scene. It turns the scene into one of the fourteen
// levels: at creation it reads the chosen level and prepares the truck and ship levels; when the
// mission dialog's start button is pressed it releases the cars, shows the controls, applies the
// level's configuration (see LevelTable.h) and starts the countdown. Everything a level is made
// of lives in the scene; this only shows, hides, places and hands over what it was given.

#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "state/run.h"

namespace straddle {

struct LevelStep;

class missionstart_A22 : public Component {
    STRADDLE_COMPONENT(missionstart_A22)
    /// The level number read from "level_number" when the object is created.
    int Num = 0;

    GameObject *car1 = nullptr, *car2 = nullptr, *car3 = nullptr, *car4 = nullptr;
    GameObject* LoadedTruck = nullptr;
    GameObject* Dummytruck = nullptr;
    GameObject* Shipp = nullptr;
    GameObject *LoadedAmbulance = nullptr, *LoadedCar = nullptr;
    GameObject *ShipAmbulance = nullptr, *ShipCar = nullptr;
    GameObject *Cityenv = nullptr, *HillsEnv = nullptr;
    GameObject *L3Hidefnce = nullptr, *loaded2 = nullptr, *loaded3 = nullptr, *loaded4 = nullptr;
    GameObject *L4Data = nullptr, *lftbtn = nullptr, *rghtbtn = nullptr;
    GameObject *L6DummyCars = nullptr, *L7DummyCars = nullptr;
    // Per-level prop groups.
    GameObject *PPL1 = nullptr, *PPL5 = nullptr, *PPL6 = nullptr, *PPL5N = nullptr, *PPL6N = nullptr,
               *PPL7N = nullptr, *PPL8 = nullptr, *PPL8N = nullptr, *PPL9N = nullptr, *PPL10N = nullptr,
               *PPL11N = nullptr, *PPL12N = nullptr;
    // Placement anchors: placing copies the anchor's world position, then its world rotation.
    GameObject *L1CP1 = nullptr, *L1cp2 = nullptr, *L6CP1 = nullptr, *L6cp2 = nullptr, *L6truckpos = nullptr,
               *dummytruckpose = nullptr, *L5NCP1 = nullptr, *L5Ncp2 = nullptr, *loadedtruckposeL6 = nullptr,
               *L7NCP1 = nullptr, *L7Ncp2 = nullptr, *L7Ntruckpos = nullptr, *L8NCP1 = nullptr,
               *L8Ncp2 = nullptr, *L8Ntruckpos = nullptr, *loadedtruckposeL9 = nullptr,
               *dummytruckposeL10N = nullptr, *L10NCP1 = nullptr, *L10Ncp2 = nullptr,
               *dummytruckposeL11N = nullptr, *L11NCP1 = nullptr, *L11Ncp2 = nullptr,
               *loadedtruckposeL12N = nullptr, *L14CP1 = nullptr, *L14cp2 = nullptr, *L14truckpos = nullptr;
    /// Cars whose body constraints are released at mission start.
    std::vector<GameObject*> myCars;
    /// Opponent cars shown at mission start.
    std::vector<GameObject*> enemyCar;
    GameObject* missionDialoge = nullptr;
    GameObject *pauseButton = nullptr, *Timebar = nullptr, *gamecontrols = nullptr;
    // Used by the parking bays through this component.
    GameObject *parkingbar = nullptr, *FINISHCAMOUTER = nullptr, *finishcam = nullptr;

    /// The mission is not in active play (not started yet, paused or ended): the back key
    /// pauses only while this is false. Process-wide (state/run.h).
    static inline bool& again = run::notInPlay;

    void onCreate() override;
    void onStart() override;

    void StartMission();
    void StartGamePlay();

    /// Carries out one step of the level table on this controller.
    void apply(const LevelStep& step);

private:
    Sequence mission();
    void releaseMyCars();
};

}  // namespace straddle
