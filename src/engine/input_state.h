#pragma once
// Input as one frame sees it. The window or the automation script feeds events between frames;
// beginFrame() turns them into "went down this frame" edges.

#include <array>
#include <string>
#include <vector>

#include "platform/input.h"

namespace straddle {

class InputRecorder;

class InputState {
public:
    void keyEvent(Key key, bool down);
    /// Pixels, origin top left (as windows and scripts report them).
    void touchEvent(int id, Vec2 screenPointTopLeft, bool down);
    void touchMove(int id, Vec2 screenPointTopLeft);
    void setAxis(const std::string& name, float value);
    /// A game controller's button or axis (sticks -1..1 after the dead zone, triggers 0..1).
    void padButtonEvent(PadButton button, bool down);
    void padAxisEvent(PadAxis axis, float value);
    /// Set by the window when the device has a touch screen.
    void setTouchScreen(bool present);
    void setScreenSize(int width, int height);
    /// Pixels per inch of the display; 0 when unknown (headless).
    void setDpi(float dpi);
    /// Every event fed from here on is also written to `recorder` (as long as it lives).
    void addRecorder(InputRecorder* recorder) { recorders_.push_back(recorder); }
    /// The screen as a script sets it: `screen W H DPI`.
    std::string screenLine() const;
    float dpi() const { return dpi_; }
    /// What a notch, rounded corners or a home bar leave of the screen: pixels at each edge.
    struct Insets { float left = 0, top = 0, right = 0, bottom = 0; };
    void setSafeArea(Insets insets) { if (!displayFixed_) safeArea_ = insets; }
    const Insets& safeArea() const { return safeArea_; }
    /// A script acting as another display: its DPI, touch screen and safe area hold from now
    /// on, whatever the window reports (the window still gives the size).
    void fixDisplay(float dpi, bool touchScreen, Insets insets) {
        dpi_ = dpi;
        touchScreen_ = touchScreen;
        safeArea_ = insets;
        displayFixed_ = true;
    }

    /// Lets go of every key, button, touch and axis held (as their release events would).
    void releaseAll();

    /// Called once at the start of every frame.
    void beginFrame();

    bool keyDown(Key k) const { return downThisFrame_[index(k)]; }
    bool keyUp(Key k) const { return upThisFrame_[index(k)]; }
    bool keyHeld(Key k) const { return held_[index(k)]; }
    bool anyDownOrUp() const { return anyDownOrUp_; }
    const std::vector<Touch>& touches() const { return touches_; }
    float axis(std::string_view name) const;
    bool padDown(PadButton b) const { return padDownThisFrame_[padIndex(b)]; }
    bool padUp(PadButton b) const { return padUpThisFrame_[padIndex(b)]; }
    bool padHeld(PadButton b) const { return padHeld_[padIndex(b)]; }
    float padAxis(PadAxis a) const { return padAxes_[static_cast<size_t>(a)]; }
    bool padInUse() const { return padInUse_; }
    bool touchScreen() const { return touchScreen_; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// Pointer edges of this frame in top-left pixels, for the UI's buttons.
    struct PointerEdge { int id; Vec2 point; bool down; };
    const std::vector<PointerEdge>& pointerEdges() const { return edgesThisFrame_; }

private:
    static constexpr int kKeys = 32;
    static constexpr int kPadButtons = 16;
    static constexpr int kPadAxes = 7;
    static int padIndex(PadButton b) { return static_cast<int>(b) & (kPadButtons - 1); }
    struct PadEvent { PadButton button; bool down; };
    static int index(Key k) { return static_cast<int>(k) & (kKeys - 1); }
    struct KeyEvent { Key key; bool down; };

    std::vector<KeyEvent> keyQueue_;
    std::vector<PointerEdge> pointerQueue_;
    std::vector<PointerEdge> edgesThisFrame_;
    std::array<bool, kKeys> held_{}, downThisFrame_{}, upThisFrame_{};
    std::vector<PadEvent> padQueue_;
    std::array<bool, kPadButtons> padHeld_{}, padDownThisFrame_{}, padUpThisFrame_{};
    std::array<float, kPadAxes> padAxes_{};
    bool padInUse_ = false, touchScreen_ = false;
    bool anyDownOrUp_ = false;  ///< some edge above is set this frame
    std::vector<Touch> touches_;
    struct Held { int id; Vec2 point; bool fresh; bool ended; };
    std::vector<Held> pointers_;
    std::vector<std::pair<std::string, float>> axes_;
    int width_ = 1280, height_ = 720;
    float dpi_ = 0;
    Insets safeArea_;
    bool displayFixed_ = false;
    std::vector<InputRecorder*> recorders_;
    void record(const std::string& line);
};

}  // namespace straddle
