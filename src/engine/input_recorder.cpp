/*
 * Builds the take as one growing string, where mark_ is the frame up to which that text already
 * accounts for time. note() writes the gap since the mark before its line; sofar() adds the still
 * open gap to a copy and leaves the take as it was.
 */
#include "engine/input_recorder.h"

#include <algorithm>
#include <cstdio>

namespace straddle {

void InputRecorder::start(std::string head) {
    recording_ = true;
    mark_ = clock_();
    text_ = std::move(head);
}

void InputRecorder::startFrom(const InputRecorder& other) {
    recording_ = true;
    mark_ = other.recording_ ? other.mark_ : clock_();
    text_ = other.recording_ ? other.text_ : "";
}

std::string InputRecorder::stop() {
    if (!recording_) return "";
    // Taken before recording_ is cleared, because sofar() gives an empty string once it is false.
    std::string script = sofar();
    recording_ = false;
    text_.clear();
    return script;
}

void InputRecorder::note(const std::string& line) {
    if (!recording_ || muted_) return;
    long long frame = clock_();
    // With the mark at 100, a line noted at frame 130 follows "frames 30"; a second one in that
    // frame adds no gap.
    if (frame > mark_) text_ += framesLine(frame - mark_);
    mark_ = std::max(mark_, frame);
    text_ += line;
    text_ += '\n';
}

std::string InputRecorder::sofar() const {
    if (!recording_) return "";
    long long frame = clock_();
    return frame > mark_ ? text_ + framesLine(frame - mark_) : text_;
}

std::string InputRecorder::framesLine(long long frames) { return "frames " + std::to_string(frames) + "\n"; }

std::string InputRecorder::quoted(const std::string& word) {
    if (!word.empty() && word.find_first_of(" \t\r\"#\\") == std::string::npos) return word;
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string InputRecorder::number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

}  // namespace straddle
