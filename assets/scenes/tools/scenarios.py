"""Writes the per-level scenario scripts into tests/scenarios (run by ctest, headless, fresh data dir).

Each one: open the level screen with the level unlocked, choose the level, press start, bring
every vehicle into its bays (placed at the bay and driven in with the gas button), see the
success dialog, press Next and find the next entry unlocked.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "..", "tests", "scenarios"))

CAR_LEVELS = {0, 2, 4, 6, 7, 9, 11, 13}
# the numbers of the two cars (and of their buttons) a car level drives: cars 3 and 4 stand in
# for cars 1 and 2 where the level needs them placed elsewhere
CAR_PAIRS = {n: (3, 4) if n in (7, 9, 11, 13) else (1, 2) for n in CAR_LEVELS}
TRUCK_BAYS = {1: "Bay L1", 5: "Bay L5"}
PLATFORM = {8: "Depot/ParkAnim depot", 12: "Depot/ParkAnim depot", 10: "L4Data/ParkAnim harbour"}
GROUPS = {0: "PPL1", 1: "PPL5", 2: "PPL6", 4: "PPL5N", 5: "PPL6N", 6: "PPL7N", 7: "PPL8N", 9: "PPL10N",
          11: "PPL11N", 13: "PPL8"}
NAMES = ["first straddle", "truck delivery", "two rows", "harbour", "hill climb", "hill truck", "the bend",
         "opponents", "ambulance truck", "three rows", "long sail", "junction", "city delivery", "final test"]


def drive_in(vehicle, bay, seconds=4, final=False):
    # placed lined up a metre short of the bay, then driven in with the pedal control; the final
    # bay hides the driving controls, so the pedal is let go through the control itself
    return [
        "teleport-to \"%s\" \"%s/BayApproach\" 0.3" % (vehicle, bay),
        "frames 30",
        "press Gas",
        "seconds %s" % seconds,
        "call VManager Controlsvertical OnBtnRightRelease" if final else "release Gas",
        "expect-text HitText 0",
    ]


def to_level_screen(n):
    # past the start-up scene, with level n unlocked, on the level screen
    return [
        "seconds 3.5",
        "expect-scene 1",
        "set-int level_numberUnlock %d" % n,
        "load LevelSelection_A22",
        "frames 3",
        "expect-active LevelLock%d false" % n,
    ]


def level_script(n):
    lines = [
        "# Level %d (%s) from the level screen to the next entry unlocked." % (n, NAMES[n]),
        "# the start-up scene hands over to the main menu first",
    ] + to_level_screen(n)
    if n < 13:
        lines.append("expect-active LevelLock%d true" % (n + 1))
    lines += [
        "click \"Level %d\"" % n,
        "frames 3",
        "expect-scene GamePlay_A22",
        "expect-int level_number %d" % n,
        "frames 10",
        "expect-active MissionDialog true",
        "click Start",
        "frames 10",
        "expect-active MissionDialog false",
        "expect-active GameControls true",
        "expect-enabled \"Main Camera\" TimeManager_A22 true",
        "expect-log \"Level=%s\"" % (str(n) if n == 13 else "1%d" % n),
    ]
    if n in CAR_LEVELS:
        first, second = CAR_PAIRS[n]
        lines += ["# only the car that drives has its stand-up button",
                  "expect-active \"StandUp %d\" true" % first,
                  "expect-active \"StandUp %d\" false" % second,
                  "# the first car into the first bay hands over to the second car"]
        lines += drive_in("Car blue_1", "%s/Bay L%d first" % (GROUPS[n], n))
        lines += ["frames 5",
                  "expect-int SelectedPlayer 1",
                  "expect-active \"Bay L%d final\" true" % n,
                  "expect-active \"StandUp %d\" false" % first,
                  "expect-active \"StandUp %d\" true" % second,
                  "# the checkpoint route restarts and the second car takes over",
                  "seconds 1",
                  "expect-active GameControls true",
                  "# the second car into the final bay wins"]
        lines += drive_in("Car blue_2", "%s/Bay L%d final" % (GROUPS[n], n), final=True)
    elif n in TRUCK_BAYS:
        lines += drive_in("Car blue_3", "%s/%s" % (GROUPS[n], TRUCK_BAYS[n]), 6, final=True)
    elif n == 3:
        lines += drive_in("Car blue_3", "L4Data/Dock", 10, final=True)
    else:
        lines += ["# driven onto the loading platform, which takes over and carries the vehicle into its bay",
                  "teleport-to \"Car blue_3\" \"%s/ParkAnimApproach\" 0.3" % PLATFORM[n],
                  "frames 30",
                  "press Gas",
                  "seconds %s" % (4 if n == 10 else 3),
                  "expect-log \"park Anim Start\"",
                  "expect-active GameControls false",
                  "expect-enabled \"Main Camera\" TimeManager_A22 false",
                  "seconds 8"]
    lines += [
        "seconds 3",
        "expect-active SuccessDialog true",
        "expect-active FailedDialog false",
        "expect-time-scale 0",
        "click BtnNext",
        "frames 3",
        "expect-scene LevelSelection_A22",
        "expect-int level_numberUnlock %d" % (n + 1),
        "expect-log \"Unlock Next level=%d\"" % (n + 1),
        "frames 3",
    ]
    if n < 13:
        lines.append("expect-active LevelLock%d false" % (n + 1))
    return "\n".join(lines) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    for n in range(14):
        with open(os.path.join(OUT, "level_%02d.txt" % n), "w") as f:
            f.write(level_script(n))
    # the controls-only drives (level_NN_drive.txt) are planned by drives.py against a build
    print("wrote 14 level scenarios to", OUT)


if __name__ == "__main__":
    main()
