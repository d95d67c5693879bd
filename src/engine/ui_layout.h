#pragma once
// Engine-side UI helpers shared by the window's drawing and the headless touch path.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/registry.h"

namespace straddle {

class Button;
class Canvas;
class GameObject;

/// Reference pixels to screen pixels: the whole reference rectangle fits the screen, so that a
/// 4:3 tablet and a phone held upright cut nothing; what is anchored to an edge stays at it.
/// Upright, a canvas's portraitScale multiplies that.
float canvasScale(const Canvas& canvas, int width, int height);

/// A length in millimetres on this display, in pixels; 0 while the display's DPI is unknown.
float fingerPixels(float millimetres);

/// Active UI objects in drawing order: canvases by sort order, each in hierarchy pre-order.
std::vector<GameObject*> uiDrawList();
/// The same into `out` (cleared first), for a caller that keeps the buffer from frame to frame.
void uiDrawList(std::vector<GameObject*>& out);
/// The button a touch at `point` reaches, given a draw list from uiDrawList(): callers that ask
/// about many points build the list once.
Button* buttonAt(const std::vector<GameObject*>& list, Vec2 point);
/// Screen pixels per reference pixel on the canvas that holds this UI object (1 outside one).
float uiScaleOf(const GameObject& object);
/// Presses, releases and clicks buttons for this frame's pointer edges.
void dispatchPointerToButtons();
/// Runs a public operation as a button binding would; false with the reason if it cannot.
bool runOperation(GameObject& target, std::string_view component, std::string_view operation, const OpArg& arg,
                  std::string& why);

}  // namespace straddle
