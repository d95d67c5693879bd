/*
 * Describes fourteen levels as data: one table for creation and one for mission start, each row an
 * ordered list of steps. Small builder functions make the steps, so a row reads like a script.
 * Nothing here acts on a scene; a step only names an operation and its operands, and creationSteps
 * and missionSteps hand the row for a level to whoever carries it out. timeLimit reads the
 * countdown back out of the mission row, so the limit is written down in one place.
 */
#include "gameplay/LevelTable.h"

#include <array>
#include <vector>

namespace straddle {

namespace {

using M = missionstart_A22;
using Op = LevelStep::Op;
using Slot = LevelStep::Slot;

// The builders fill LevelStep by position: operation, object, second object, number, text. Unused
// operands are spelled out as nullptr or 0 only when a later one is needed, so reordering the
// fields of LevelStep would break these lines.
LevelStep logLine(const char* text) { return {Op::Log, nullptr, nullptr, 0, text}; }
// The slot is a member such as &M::car1 and not an object, so the tables can be built before there
// is a scene.
LevelStep show(Slot o) { return {Op::Show, o}; }
LevelStep hide(Slot o) { return {Op::Hide, o}; }
// Has no slot, so the row does not say which objects go. It opens each creation row that has
// steps, ahead of the vehicle shown next.
LevelStep hideTheCars() { return {Op::HideTheCars}; }
// The position in the vehicle list travels in the number field: level 7 puts car3 at 0 and car4 at
// 1.
LevelStep entry(int n, Slot o) { return {Op::VehicleEntry, o, nullptr, n}; }
// Comes after both entry steps in the rows that use it, so the list is filled before a choice is
// made from it.
LevelStep selectVehicle(int n) { return {Op::SelectVehicle, nullptr, nullptr, n}; }
// Used by levels 9 and 11, where it names the same car3 that was entered at position 0.
LevelStep cameraTarget(Slot o) { return {Op::CameraTarget, o}; }
// The first slot is what moves, the second marks where: level 0 puts car1 at L1CP1. Swapping them
// would still compile, as both have the same type.
LevelStep place(Slot o, Slot at) { return {Op::Place, o, at}; }
// Covers one car only: level 0 places car1 and car2 but resets just car1.
LevelStep velocityReset(Slot o) { return {Op::VelocityReset, o}; }
// Carries no camera values, so a level that wants different ones needs a new operand or operation.
LevelStep followCamera34_16() { return {Op::FollowCamera}; }
// Shares the number field with entry and selectVehicle, so a reader must check the operation
// before taking the number as seconds.
LevelStep countdown(int seconds) { return {Op::Countdown, nullptr, nullptr, seconds}; }

// Creation: only the levels whose player vehicle is the loaded truck or the ship.
const std::array<std::vector<LevelStep>, 14> kCreation = {{
    /* 0 */ {},
    /* 1 */ {hideTheCars(), show(&M::LoadedTruck), show(&M::PPL5), entry(0, &M::LoadedTruck), followCamera34_16()},
    /* 2 */ {},
    /* 3 */ {hideTheCars(), show(&M::Shipp), entry(0, &M::Shipp), followCamera34_16()},
    /* 4 */ {},
    /* 5 */ {hideTheCars(), show(&M::LoadedTruck), show(&M::PPL6N), entry(0, &M::LoadedTruck), followCamera34_16()},
    /* 6 */ {},
    /* 7 */ {},
    /* 8 */ {hideTheCars(), show(&M::LoadedTruck), show(&M::PPL9N), entry(0, &M::LoadedTruck), followCamera34_16()},
    /* 9 */ {},
    /* 10 */ {hideTheCars(), show(&M::Shipp), entry(0, &M::Shipp), followCamera34_16()},
    /* 11 */ {},
    /* 12 */ {hideTheCars(), show(&M::LoadedTruck), show(&M::PPL12N), entry(0, &M::LoadedTruck), followCamera34_16()},
    /* 13 */ {},
}};

// Mission start. The log lines are "Level=" + "1" + the level number for 0–12 and "Level=13"
// for level 13 (so levels 3 and 13 log the same line). In levels 7, 9, 11 and 13 the vehicle
// list comes right after the set pieces are hidden, before car1/car2 give way to car3/car4.
const std::array<std::vector<LevelStep>, 14> kMission = {{
    /* 0 */ {logLine("Level=10"),
             show(&M::PPL1),
             place(&M::car1, &M::L1CP1), place(&M::car2, &M::L1cp2),
             velocityReset(&M::car1),
             countdown(120)},
    /* 1 */ {logLine("Level=11"),
             countdown(130)},
    /* 2 */ {logLine("Level=12"),
             hide(&M::L3Hidefnce), hide(&M::loaded2), hide(&M::loaded3), hide(&M::loaded4),
             show(&M::car1), show(&M::car2), show(&M::PPL6),
             place(&M::car1, &M::L6CP1), place(&M::car2, &M::L6cp2), place(&M::Dummytruck, &M::L6truckpos),
             velocityReset(&M::car1),
             countdown(120)},
    /* 3 */ {logLine("Level=13"),
             hide(&M::lftbtn), hide(&M::rghtbtn), show(&M::Shipp), show(&M::L4Data),
             countdown(130)},
    /* 4 */ {logLine("Level=14"),
             hide(&M::Cityenv), show(&M::HillsEnv),
             hide(&M::L3Hidefnce), show(&M::PPL5N),
             place(&M::Dummytruck, &M::dummytruckpose), place(&M::car1, &M::L5NCP1), place(&M::car2, &M::L5Ncp2),
             velocityReset(&M::car1),
             countdown(120)},
    /* 5 */ {logLine("Level=15"),
             hide(&M::Cityenv), show(&M::HillsEnv),
             place(&M::LoadedTruck, &M::loadedtruckposeL6),
             countdown(130)},
    /* 6 */ {logLine("Level=16"),
             hide(&M::Cityenv), show(&M::HillsEnv),
             hide(&M::L3Hidefnce), hide(&M::loaded2), hide(&M::loaded3), hide(&M::loaded4),
             show(&M::car1), show(&M::car2), show(&M::PPL7N),
             place(&M::car1, &M::L7NCP1), place(&M::car2, &M::L7Ncp2), place(&M::Dummytruck, &M::L7Ntruckpos),
             velocityReset(&M::car1),
             countdown(120)},
    /* 7 */ {logLine("Level=17"),
             hide(&M::Cityenv), show(&M::HillsEnv),
             hide(&M::L3Hidefnce), hide(&M::loaded2), hide(&M::loaded3), hide(&M::loaded4),
             entry(0, &M::car3), entry(1, &M::car4), selectVehicle(0),
             hide(&M::car1), hide(&M::car2), show(&M::car3), show(&M::car4), show(&M::PPL8N),
             place(&M::car3, &M::L8NCP1), place(&M::car4, &M::L8Ncp2), place(&M::Dummytruck, &M::L8Ntruckpos),
             velocityReset(&M::car3),
             countdown(120)},
    /* 8 */ {logLine("Level=18"),
             hide(&M::Cityenv), show(&M::HillsEnv),
             show(&M::LoadedAmbulance), hide(&M::LoadedCar),
             place(&M::LoadedTruck, &M::loadedtruckposeL9),
             countdown(130)},
    /* 9 */ {logLine("Level=19"),
             hide(&M::Cityenv), show(&M::HillsEnv),
             hide(&M::L3Hidefnce),
             entry(0, &M::car3), entry(1, &M::car4), selectVehicle(0), cameraTarget(&M::car3),
             hide(&M::car1), hide(&M::car2), show(&M::car3), show(&M::car4), show(&M::PPL10N),
             place(&M::Dummytruck, &M::dummytruckposeL10N), place(&M::car3, &M::L10NCP1), place(&M::car4, &M::L10Ncp2),
             velocityReset(&M::car1),  // car1, hidden in this level, as the level was built
             countdown(120)},
    /* 10 */ {logLine("Level=110"),
              show(&M::Cityenv), hide(&M::HillsEnv),
              show(&M::ShipAmbulance), hide(&M::ShipCar), hide(&M::lftbtn), hide(&M::rghtbtn),
              show(&M::Shipp), show(&M::L4Data),
              countdown(130)},
    /* 11 */ {logLine("Level=111"),
              show(&M::Cityenv), hide(&M::HillsEnv),
              hide(&M::L3Hidefnce),
              entry(0, &M::car3), entry(1, &M::car4), selectVehicle(0), cameraTarget(&M::car3),
              hide(&M::car1), hide(&M::car2), show(&M::car3), show(&M::car4), show(&M::PPL11N),
              place(&M::Dummytruck, &M::dummytruckposeL11N), place(&M::car3, &M::L11NCP1), place(&M::car4, &M::L11Ncp2),
              velocityReset(&M::car3),
              countdown(120)},
    /* 12 */ {logLine("Level=112"),
              show(&M::Cityenv), hide(&M::HillsEnv),
              show(&M::LoadedAmbulance), hide(&M::LoadedCar),
              place(&M::LoadedTruck, &M::loadedtruckposeL12N),
              countdown(130)},
    /* 13 */ {logLine("Level=13"),
              show(&M::Cityenv), hide(&M::HillsEnv),
              entry(0, &M::car3), entry(1, &M::car4), selectVehicle(0),
              hide(&M::loaded2), hide(&M::loaded3), hide(&M::loaded4),
              hide(&M::car1), hide(&M::car2), show(&M::car3), show(&M::car4), show(&M::PPL8),
              place(&M::car3, &M::L14CP1), place(&M::car4, &M::L14cp2), place(&M::Dummytruck, &M::L14truckpos),
              show(&M::car4), show(&M::L6DummyCars), show(&M::L7DummyCars),  // car4 a second time
              velocityReset(&M::car3),
              countdown(120)},
}};

// The span is a view into the table, not a copy, so pass only the constant tables above and never
// a temporary. They are filled during static initialisation; code running that early in another
// source file could find them still empty.
std::span<const LevelStep> row(const std::array<std::vector<LevelStep>, 14>& table, int level) {
    // Levels -1 and 14 both give an empty span, so a loop over the steps simply does nothing.
    if (level < 0 || level >= static_cast<int>(table.size())) return {};
    return table[static_cast<size_t>(level)];
}

}  // namespace

// Empty is a normal answer here, for example for levels 0 and 2, and does not mean a bad level
// number.
std::span<const LevelStep> creationSteps(int level) { return row(kCreation, level); }
// Each row holds at least a log line and a countdown, so empty means the level is outside 0 to 13.
std::span<const LevelStep> missionSteps(int level) { return row(kMission, level); }

// Stops at the first countdown in the row: level 0 passes five other steps and returns 120, level
// 1 passes its log line and returns 130.
int timeLimit(int level) {
    for (const LevelStep& step : missionSteps(level))
        if (step.op == Op::Countdown) return step.number;
    // Reached when the level is out of range, or if a row were added without a countdown.
    return 0;
}

}  // namespace straddle
