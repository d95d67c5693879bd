#pragma once
// The gameplay panels' and the mission controller's way to the vehicle manager on the object
// tagged "VManager": hand the current car to the physics or hold it, select a car, and fill
// slots of its two parallel lists.

namespace straddle {

class GameObject;

namespace vehicle_manager {
void selectonvehicle();
void selectoffvehicle();
void SelectVehicle(int index);
/// The player's controls reach no car from the scene's creation until the mission starts.
void holdControls();
void releaseControls();
/// Slot n of `vehicles` takes the car's vehicle controller and slot n of `ourvehicles` the car;
/// the lists grow when the scene laid out fewer slots.
void setEntry(int n, GameObject& car);
}  // namespace vehicle_manager

}  // namespace straddle
