#pragma once
// Engine-side UI helpers shared by the window's drawing and the headless touch path.

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace straddle {

class GameObject;

/// Active UI objects in drawing order: canvases by sort order, each in hierarchy pre-order.
std::vector<GameObject*> uiDrawList();
/// Screen pixels per reference pixel on the canvas that holds this UI object (1 outside one).
float uiScaleOf(const GameObject& object);
/// Presses, releases and clicks buttons for this frame's pointer edges.
void dispatchPointerToButtons();
/// Runs a public operation as a button binding would; false with the reason if it cannot.
bool runOperation(GameObject& target, std::string_view component, std::string_view operation, const OpArg& arg,
                  std::string& why);

}  // namespace straddle
