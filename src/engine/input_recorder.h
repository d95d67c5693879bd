#pragma once
// Writes what a session is given — keys, touches, the controller, and a script's own commands
// that act on the game — as an automation script that plays the same run again. The frames
// between two inputs become `frames N`, so a run stepped at exactly 1/60 s a frame (a scripted
// run, a recorded one, the driving scene in a window) replays frame for frame.

#include <functional>
#include <string>

namespace straddle {

class InputRecorder {
public:
    /// Frames run so far (the runtime's frame number).
    explicit InputRecorder(std::function<long long()> clock) : clock_(std::move(clock)) {}

    /// Starts a take now; `head` is written first as it is.
    void start(std::string head);
    /// Starts a take as a copy of `other`'s (what it holds so far, and on from there).
    void startFrom(const InputRecorder& other);
    /// Ends the take and gives the script; empty when none was running.
    std::string stop();
    bool recording() const { return recording_; }
    /// While muted, what is noted is dropped (input that no player gave).
    void setMuted(bool muted) { muted_ = muted; }

    /// One script line that reaches the game now, before the next frame.
    void note(const std::string& line);
    /// The script so far, as `stop` would give it now, without ending the take.
    std::string sofar() const;

    /// A word of a script line: quoted (with \" and \\) when it holds a space, a quote or a #.
    static std::string quoted(const std::string& word);
    /// A float as the script reads it back to the same bits.
    static std::string number(float value);

private:
    static std::string framesLine(long long frames);
    std::function<long long()> clock_;
    bool recording_ = false, muted_ = false;
    long long mark_ = 0;  ///< the frame of the last line written
    std::string text_;
};

}  // namespace straddle
