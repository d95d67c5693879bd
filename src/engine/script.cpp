/*
 * Plays a text script of commands against a running game, to drive it and to check its state.
 * parseScript splits the text into words line by line, checks them against a command table and
 * keeps the commands that pass, with an error for each line that does not. ScriptRunner then
 * executes those commands in order, and next() returns how many frames the game has to advance
 * before it is called again. Argument counts and formats are settled while parsing, and the code
 * that executes a command indexes and converts its words relying on that. A failed expectation is
 * counted and logged, and the script carries on.
 */
#include "engine/script.h"

#include <algorithm>
#include <limits>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/input_recorder.h"
#include "engine/layout_check.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene_json.h"
#include "engine/ui_layout.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace straddle {

namespace {

struct Shape { int min, max; };  // argument counts
// Both checkArgs and ScriptRunner::run index arguments up to the minimum without testing the
// count, so lowering a minimum here means changing them too. A gap between the two numbers marks
// optional trailing arguments, such as the finger number of touch-down. A new command needs a row
// here and a branch in run, plus a check in checkArgs if its words have a format.
const std::map<std::string, Shape> kCommands = {
    {"frames", {1, 1}},        {"seconds", {1, 1}},       {"click", {1, 1}},         {"press", {1, 1}},
    {"release", {1, 1}},       {"touch-down", {2, 3}},    {"touch-up", {2, 3}},      {"key", {2, 2}},
    {"call", {3, 4}},          {"set-int", {2, 2}},       {"set-float", {2, 2}},     {"set-string", {2, 2}},
    {"delete-key", {1, 1}},    {"load", {1, 1}},          {"teleport", {4, 5}},      {"teleport-to", {2, 3}},
    {"expect-log", {1, 1}},    {"expect-no-log", {1, 1}}, {"expect-active", {2, 2}}, {"expect-enabled", {3, 3}},
    {"expect-field", {4, 4}},  {"expect-text", {2, 2}},   {"expect-int", {2, 2}},    {"expect-string", {2, 2}},
    {"expect-float", {2, 2}},  {"expect-scene", {1, 1}},  {"expect-time-scale", {1, 1}},
    {"screenshot", {1, 1}},    {"quit", {0, 0}},
    {"pad-down", {1, 1}},      {"pad-up", {1, 1}},        {"pad-axis", {2, 2}},
    {"log-position", {1, 1}},  {"expect-position", {5, 5}}, {"say", {1, 1}},
    {"display", {4, 8}},       {"expect-layout-fits", {1, 2}},
    {"touch-move", {2, 3}},    {"touch-screen", {1, 1}},  {"screen", {3, 3}},        {"background", {0, 0}},
};

/// Commands that act on the game and reach it by no input device: a session's take writes them
/// as they ran (the devices' own lines come from the input).
bool actsOnTheGame(const std::string& name) {
    static const char* const kActing[] = {"click",     "press",      "release",    "call",  "set-int",
                                          "set-float", "set-string", "delete-key", "load",  "teleport",
                                          "teleport-to", "quit",     "say",        "log-position"};
    for (const char* n : kActing)
        if (name == n) return true;
    return false;
}

// Splits at spaces, tabs and carriage returns, so text with CRLF line ends works. For example,
// click "Main Menu" # go gives the two words click and Main Menu. A # starts a comment only where
// a word would begin, so a#b stays one word. A quote inside a bare word is an ordinary character.
// On an error the words found so far remain in out.
bool splitLine(const std::string& line, std::vector<std::string>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        if (c == '#') break;
        std::string word;
        // The closing quote ends the word at once, so "a"b becomes two words. An empty pair of
        // quotes still yields a word, which is how a script passes an empty argument.
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // Only an escaped quote and an escaped backslash are shortened; before another
                // character the backslash is kept as it is.
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    word += line[i + 1];
                    i += 2;
                    continue;
                }
                if (line[i] == '"') { closed = true; ++i; break; }
                word += line[i++];
            }
            if (!closed) { error = "unclosed quote"; return false; }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        out.push_back(word);
    }
    return true;
}

// Accepts what strtod accepts, including exponents such as 1e3, but refuses infinities, NaN and
// values that overflow a double. Except for an empty word, out is written even when the result is
// false, so callers must test the result first.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole word must be the number: an embedded NUL or trailing text is not one.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// Twenty characters hold a sign and the 19 digits of the largest 64-bit values; longer words are
// refused, leading zeros included. A word such as 1.5 fails because strtoll stops at the point,
// before the end of the word.
bool parseInt(const std::string& s, long long& out) {
    if (s.empty() || s.size() > 20) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not reset it on success, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return end == s.c_str() + s.size() && errno == 0;
}

// Only for words that checkArgs already accepted.
double toNumber(const std::string& s) { return std::strtod(s.c_str(), nullptr); }
// The clamp comes before the cast because a double such as 1e300 does not fit a float; it becomes
// 1e30 instead.
float toFloat(const std::string& s) { return static_cast<float>(std::clamp(toNumber(s), -1e30, 1e30)); }
long long toInt(const std::string& s) { return std::strtoll(s.c_str(), nullptr, 10); }

bool isBool(const std::string& s) { return s == "true" || s == "false"; }

std::optional<FieldValue> parseExpected(const std::string& text);

// Returns an empty string when the arguments are acceptable, otherwise the reason. The argument
// count must already match kCommands, since words are indexed directly. Commands not named here,
// such as click, have no format to check, and whether an object exists is found out only when the
// command runs.
std::string checkArgs(const ScriptCommand& c) {
    auto num = [&](size_t i) { double d; return parseNumber(c.args[i], d); };
    const auto& n = c.name;
    if (n == "frames") {
        long long f;
        if (!parseInt(c.args[0], f) || f < 0 || f > 1000000000000LL) return "frames needs a whole number of frames";
    } else if (n == "seconds" || n == "expect-time-scale" || n == "set-float" || n == "expect-float") {
        // The time commands have the number as their first word; set-float and expect-float have a
        // settings key there and the number second.
        size_t i = (n == "seconds" || n == "expect-time-scale") ? 0 : 1;
        if (!num(i)) return n + " needs a number";
        if (n == "seconds" && (toNumber(c.args[0]) < 0 || toNumber(c.args[0]) > 1e7))
            return "seconds must be between 0 and 10000000";
    } else if (n == "set-int" || n == "expect-int") {
        long long v;
        // The range is checked here because run narrows the value to 32 bits for Settings.
        if (!parseInt(c.args[1], v) || v < INT32_MIN || v > INT32_MAX) return n + " needs a 32-bit integer";
    } else if (n == "touch-down" || n == "touch-up" || n == "touch-move") {
        if (!num(0) || !num(1)) return n + " needs X and Y in pixels";
        long long id;
        // The finger is optional, and id is read only after parseInt has filled it. Without the
        // third word run uses finger 0.
        if (c.args.size() == 3 && (!parseInt(c.args[2], id) || id < 0 || id > 9))
            return n + " needs a finger number from 0 to 9 after X and Y";
    } else if (n == "key") {
        if (c.args[0] != "down" && c.args[0] != "up") return "key needs down or up";
        // Rejecting unknown names here means run can look the name up again without testing for
        // Key::None.
        if (Input::keyFromName(c.args[1]) == Key::None) return "unknown key " + c.args[1];
    } else if (n == "pad-down" || n == "pad-up") {
        if (Input::padButtonFromName(c.args[0]) == PadButton::None) return "unknown controller button " + c.args[0];
    } else if (n == "pad-axis") {
        if (Input::padAxisFromName(c.args[0]) == PadAxis::None) return "unknown controller axis " + c.args[0];
        if (!num(1) || toNumber(c.args[1]) < -1 || toNumber(c.args[1]) > 1) return "pad-axis needs a value in -1..1";
    } else if (n == "expect-position") {
        // Word 0 is the object path, so the numbers start at 1.
        for (size_t i = 1; i < c.args.size(); ++i)
            if (!num(i)) return "expect-position needs X Y Z TOL as numbers";
        if (toNumber(c.args[4]) < 0) return "expect-position needs a tolerance of 0 or more";
    } else if (n == "teleport") {
        for (size_t i = 1; i < c.args.size(); ++i)
            if (!num(i)) return "teleport needs X Y Z [YAW] as numbers";
    } else if (n == "teleport-to") {
        if (c.args.size() == 3 && !num(2)) return "teleport-to needs DY as a number";
    } else if (n == "touch-screen") {
        if (!isBool(c.args[0])) return "touch-screen needs true or false";
    } else if (n == "screen") {
        long long w, h;
        if (!parseInt(c.args[0], w) || !parseInt(c.args[1], h) || w < 64 || h < 64 || w > 8192 || h > 8192)
            return "screen needs W and H from 64 to 8192 pixels";
        if (!num(2) || toNumber(c.args[2]) < 0 || toNumber(c.args[2]) > 10000) return "screen needs DPI from 0 to 10000";
    } else if (n == "expect-active") {
        if (!isBool(c.args[1])) return "expect-active needs true or false";
    } else if (n == "expect-enabled") {
        if (!isBool(c.args[2])) return "expect-enabled needs true or false";
    } else if (n == "expect-field") {
        // This is what lets run dereference the result of parseExpected without testing it.
        if (!parseExpected(c.args[3])) return "expect-field VALUE nests deeper than " + std::to_string(kMaxValueDepth) + " levels";
    } else if (n == "display") {
        const char* shape = "display takes W H DPI touch|mouse [LEFT TOP RIGHT BOTTOM]";
        long long w, h;
        if (c.args.size() != 4 && c.args.size() != 8) return shape;
        // The pixel limits also keep the later casts from long long to int in range.
        if (!parseInt(c.args[0], w) || !parseInt(c.args[1], h) || w < 64 || h < 64 || w > 8192 || h > 8192)
            return "display needs W and H from 64 to 8192 pixels";
        if (!num(2) || toNumber(c.args[2]) <= 0 || toNumber(c.args[2]) > 2000) return "display needs a DPI above 0, at most 2000";
        if (c.args[3] != "touch" && c.args[3] != "mouse") return "display needs touch or mouse, found " + c.args[3];
        for (size_t i = 4; i < c.args.size(); ++i)
            if (!num(i) || toNumber(c.args[i]) < 0) return "display needs insets of 0 or more pixels";
        // Insets come as left, top, right, bottom, so words 4 and 6 add up across the width and 5
        // and 7 down the height. With W 1000, insets of 200 and 300 reach 500 and are refused; 200
        // and 299 pass.
        if (c.args.size() == 8 && (toNumber(c.args[4]) + toNumber(c.args[6]) >= w / 2.0 ||
                                   toNumber(c.args[5]) + toNumber(c.args[7]) >= h / 2.0))
            return "display insets leave less than half the screen";
    } else if (n == "expect-layout-fits") {
        if (c.args.size() == 2 && (!num(1) || toNumber(c.args[1]) <= 0 || toNumber(c.args[1]) > 100))
            return "expect-layout-fits needs a size in millimetres above 0, at most 100";
    }
    return "";
}

// Finds the object a script word names, or null. The forms are tried in order: a tag: prefix, a
// type: prefix, a path containing a slash, then a plain name. The first three return their result
// directly, so the search by name that includes hidden objects serves plain names only.
GameObject* resolvePath(Runtime& rt, const std::string& path) {
    if (path.rfind("tag:", 0) == 0) return Find::byTag(path.substr(4));
    if (path.rfind("type:", 0) == 0) {
        std::string type = path.substr(5);
        auto scan = [&](auto& list) -> GameObject* {
            // Takes the first object in list order that is active and has the component; whether
            // the component itself is enabled does not matter.
            for (auto& o : list)
                if (o->activeInHierarchy() && o->getComponent(type)) return o.get();
            return nullptr;
        };
        // The current scene is searched before the persistent objects, so a match in the scene
        // wins. There may be no scene, in which case only the persistent ones are searched.
        if (rt.scene())
            if (auto* o = scan(rt.scene()->objects())) return o;
        return scan(rt.persistentObjects());
    }
    if (path.find('/') != std::string::npos) return Find::byPath(path);
    if (auto* o = Find::byName(path)) return o;
    // Hidden objects by name too, so that a script can check or wake them.
    auto scanHidden = [&](auto& list) -> GameObject* {
        for (auto& o : list)
            if (o->name() == path) return o.get();
        return nullptr;
    };
    if (rt.scene())
        if (auto* o = scanHidden(rt.scene()->objects())) return o;
    return scanHidden(rt.persistentObjects());
}

// Compares a field with the value from the script. The tolerance on numbers lets a field stored as
// a float match its decimal spelling: 0.1 as a float is not exactly 0.1 as a double. Arrays must
// have the same length and match item by item, with the same tolerance inside.
bool sameValue(const FieldValue& actual, const FieldValue& wanted) {
    using K = FieldValue::Kind;
    if (actual.kind == K::Number && wanted.kind == K::Number) return std::abs(actual.number - wanted.number) <= 1e-3;
    if (actual.kind == K::Array && wanted.kind == K::Array) {
        if (actual.items.size() != wanted.items.size()) return false;
        for (size_t i = 0; i < actual.items.size(); ++i)
            if (!sameValue(actual.items[i], wanted.items[i])) return false;
        return true;
    }
    // An unset field has no text of its own, so the word null, as a string, and an empty text both
    // count as a match for it.
    if (actual.kind == K::Null && wanted.kind == K::String) return wanted.text == "null" || wanted.text.empty();
    // Other pairs are equal when their descriptions are the same text.
    return actual.describe() == wanted.describe();
}

/// The value an expect-field compares with; none when it nests deeper than a scene's field value may.
std::optional<FieldValue> parseExpected(const std::string& text) {
    // With exceptions turned off, text that is not JSON comes back as discarded and is taken as a
    // plain string, so a script can write Main without inner quotes. An object is also kept as its
    // raw text. In contrast, 5 becomes a number, true a boolean and [1,2] an array.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || j.is_object()) return FieldValue::of(text);
    bool tooDeep = false;
    // A std::function rather than auto, because the lambda has to call itself for nested arrays.
    std::function<FieldValue(const nlohmann::json&, int)> conv = [&](const nlohmann::json& x, int depth) -> FieldValue {
        if (x.is_boolean()) return FieldValue::of(x.get<bool>());
        if (x.is_number()) return FieldValue::of(x.get<double>());
        if (x.is_string()) return FieldValue::of(x.get<std::string>());
        if (x.is_array()) {
            // The outermost array is at depth 0, so with a limit of 32 an array nested 32 levels
            // passes and the next level sets the flag. Every enclosing loop then stops, which
            // bounds the recursion, and the partial value is thrown away below.
            if (depth >= kMaxValueDepth) tooDeep = true;
            std::vector<FieldValue> items;
            for (auto& e : x) {
                if (tooDeep) break;
                items.push_back(conv(e, depth + 1));
            }
            return FieldValue::array(std::move(items));
        }
        return FieldValue::null();
    };
    FieldValue v = conv(j, 0);
    if (tooDeep) return std::nullopt;
    return v;
}

// Gives an operation's argument its kind from its spelling. The integer test must come first
// because 5 is also a valid number. An integer fills f as well as i, while 1.5 fills only f. A
// word that is neither a number nor true or false is passed as a string.
OpArg parseArg(const std::string& s) {
    OpArg a;
    long long i;
    double d;
    if (parseInt(s, i)) { a.kind = ArgKind::Int; a.i = i; a.f = static_cast<double>(i); }
    else if (parseNumber(s, d)) { a.kind = ArgKind::Float; a.f = d; }
    else if (isBool(s)) { a.kind = ArgKind::Bool; a.i = s == "true"; a.s = s; }
    else { a.kind = ArgKind::String; a.s = s; }
    return a;
}

}  // namespace

// A bad line adds an error and is left out of commands, and parsing continues, so one pass reports
// the faults of the whole script. The result can therefore hold both errors and commands, and the
// caller has to look at errors.
ParsedScript parseScript(const std::string& text) {
    ParsedScript out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before anything is skipped, so blank and comment lines are included and the
        // number matches the line in the text.
        ++number;
        std::vector<std::string> words;
        std::string error;
        if (!splitLine(line, words, error)) {
            out.errors.push_back("script:" + std::to_string(number) + ": " + error);
            continue;
        }
        if (words.empty()) continue;
        ScriptCommand c{number, words[0], {words.begin() + 1, words.end()}};
        auto shape = kCommands.find(c.name);
        if (shape == kCommands.end()) {
            out.errors.push_back("script:" + std::to_string(number) + ": unknown command " + c.name);
            continue;
        }
        int n = static_cast<int>(c.args.size());
        // Must come before checkArgs, which indexes the arguments without testing how many there
        // are.
        if (n < shape->second.min || n > shape->second.max) {
            out.errors.push_back("script:" + std::to_string(number) + ": " + c.name + " takes " +
                                 std::to_string(shape->second.min) +
                                 (shape->second.max != shape->second.min ? " to " + std::to_string(shape->second.max) : "") +
                                 " arguments, found " + std::to_string(n));
            continue;
        }
        if (std::string why = checkArgs(c); !why.empty()) {
            out.errors.push_back("script:" + std::to_string(number) + ": " + why);
            continue;
        }
        out.commands.push_back(std::move(c));
    }
    return out;
}

ScriptRunner::ScriptRunner(Runtime& runtime, std::vector<ScriptCommand> commands)
    : rt_(runtime), commands_(std::move(commands)) {}

// Records a failure but does not stop the script; a command that cannot go on has to return by
// itself.
void ScriptRunner::fail(const ScriptCommand& c, const std::string& what) {
    ++failures_;
    Log::error("script:" + std::to_string(c.line) + ": " + what);
}

// Runs commands until one asks for a wait and returns that number of frames, or -1 when the
// commands are used up or a quit was requested. Take click A, frames 2, click B: the first call
// clicks A and returns 2, the second clicks B and returns -1. Commands between two waits run with
// no frame in between.
long long ScriptRunner::next() {
    while (pc_ < commands_.size() && !rt_.quitRequested()) {
        // The position moves on before the command runs, so the next call continues after it.
        const ScriptCommand& c = commands_[pc_++];
        long long frames = run(c);
        // A wait of zero frames is no wait: the loop goes straight on to the next command.
        if (frames > 0) return frames;
    }
    return -1;
}

// Executes one command and returns the frames to wait, or 0 to go on at once. Only frames and
// seconds return more than 0.
long long ScriptRunner::run(const ScriptCommand& c) {
    const auto& n = c.name;
    const auto& a = c.args;
    // Reports a missing object itself, so callers that get null just leave without a second
    // failure.
    auto object = [&](const std::string& path) -> GameObject* {
        GameObject* o = resolvePath(rt_, path);
        if (!o) fail(c, "no object " + path);
        return o;
    };
    // Finds a button that could be used at this moment; a missing, inactive or non-interactable
    // one is a failure with its own message.
    auto button = [&](const std::string& path) -> Button* {
        GameObject* o = object(path);
        if (!o) return nullptr;
        auto* b = o->getComponent<Button>();
        if (!b) { fail(c, path + " has no Button"); return nullptr; }
        if (!b->isActiveAndEnabled()) { fail(c, "button " + path + " is not active"); return nullptr; }
        if (!b->interactable) { fail(c, "button " + path + " is not interactable"); return nullptr; }
        return b;
    };

    // The line is noted before the command acts, so it is noted even when the command then fails.
    // The words are quoted because splitLine would otherwise break one that contains spaces.
    if (actsOnTheGame(n)) {
        std::string line = n;
        for (auto& word : a) line += " " + InputRecorder::quoted(word);
        rt_.noteInput(line);
    }
    if (n == "frames") return toInt(a[0]);
    // Counts 60 frames to the second and rounds up: 0.5 gives 30, and 0.51 gives 30.6, so 31. The
    // small subtraction keeps a product that rounding left a hair above a whole number from
    // costing an extra frame.
    if (n == "seconds") return static_cast<long long>(std::ceil(toNumber(a[0]) * 60.0 - 1e-9));
    // Returns 0 rather than a special value, as next() tests quitRequested before each command.
    if (n == "quit") { rt_.quit(); return 0; }
    if (n == "click") {
        if (Button* b = button(a[0])) { b->press(); b->release(); b->click(); }
    } else if (n == "press") {
        if (Button* b = button(a[0])) b->press();
    } else if (n == "release") {
        // Does not go through button(), so a button that became inactive or non-interactable after
        // its press can still be released.
        if (GameObject* o = object(a[0]))
            if (auto* b = o->getComponent<Button>()) b->release();
    } else if (n == "touch-down" || n == "touch-up") {
        int finger = a.size() == 3 ? static_cast<int>(toInt(a[2])) : 0;
        rt_.input().touchEvent(finger, {toFloat(a[0]), toFloat(a[1])}, n == "touch-down");
    } else if (n == "touch-move") {
        int finger = a.size() == 3 ? static_cast<int>(toInt(a[2])) : 0;
        rt_.input().touchMove(finger, {toFloat(a[0]), toFloat(a[1])});
    } else if (n == "touch-screen") {
        rt_.input().setTouchScreen(a[0] == "true");
    } else if (n == "screen") {
        rt_.input().setScreenSize(static_cast<int>(toInt(a[0])), static_cast<int>(toInt(a[1])));
        rt_.input().setDpi(toFloat(a[2]));
    } else if (n == "background") {
        App::enterBackground();
    } else if (n == "key") {
        rt_.input().keyEvent(Input::keyFromName(a[1]), a[0] == "down");
    } else if (n == "pad-down" || n == "pad-up") {
        rt_.input().padButtonEvent(Input::padButtonFromName(a[0]), n == "pad-down");
    } else if (n == "pad-axis") {
        rt_.input().padAxisEvent(Input::padAxisFromName(a[0]), toFloat(a[1]));
    } else if (n == "display") {
        // Acts as another display: its size (headless; a window keeps its own), DPI, kind of
        // pointer and safe-area insets in pixels (left top right bottom).
        InputState::Insets insets;
        // Without the four optional words the insets keep their default values.
        if (a.size() == 8) insets = {toFloat(a[4]), toFloat(a[5]), toFloat(a[6]), toFloat(a[7])};
        rt_.input().setScreenSize(static_cast<int>(toInt(a[0])), static_cast<int>(toInt(a[1])));
        rt_.input().fixDisplay(toFloat(a[2]), a[3] == "touch", insets);
    } else if (n == "expect-layout-fits") {
        float least = a.size() == 2 ? toFloat(a[1]) : UI::kFingerMillimetres;
        const InputState& in = rt_.input();
        char display[96];
        std::snprintf(display, sizeof display, "%dx%d at %.0f dpi", in.width(), in.height(), in.dpi());
        // Each layout fault counts as a failure of its own. The first argument serves only as a
        // label in the message.
        for (const std::string& fault : layoutFaults(least)) fail(c, a[0] + " on " + display + ": " + fault);
    } else if (n == "say") {
        Log::info("say: " + a[0]);
    } else if (n == "log-position" || n == "expect-position") {
        GameObject* o = object(a[0]);
        if (!o) return 0;
        Vec3 p = o->transform().position();
        char text[160];
        std::snprintf(text, sizeof text, "%.3f %.3f %.3f", p.x, p.y, p.z);
        if (n == "log-position") {
            Log::info("position " + a[0] + " " + text);
        } else {
            Vec3 want{toFloat(a[1]), toFloat(a[2]), toFloat(a[3])};
            Vec3 d = p - want;
            // The tolerance is a straight-line distance, not a limit per axis: being off by 0.3 in
            // x and 0.4 in z is 0.5 away, which passes with a tolerance of 0.6 and fails with 0.4.
            if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > toFloat(a[4]))
                fail(c, "expected " + a[0] + " within " + a[4] + " m of " + a[1] + " " + a[2] + " " + a[3] +
                            ", found " + text);
        }
    } else if (n == "call") {
        GameObject* o = object(a[0]);
        std::string why;
        OpArg arg = a.size() == 4 ? parseArg(a[3]) : OpArg{};
        // When the object is missing, object() has already reported it, so the call is skipped
        // without another failure.
        if (o && !runOperation(*o, a[1], a[2], arg, why)) fail(c, why);
    } else if (n == "set-int") {
        Settings::setInt(a[0], static_cast<std::int32_t>(toInt(a[1])));
    } else if (n == "set-float") {
        Settings::setFloat(a[0], toFloat(a[1]));
    } else if (n == "set-string") {
        Settings::setString(a[0], a[1]);
    } else if (n == "delete-key") {
        Settings::remove(a[0]);
    } else if (n == "load") {
        // A word that parses as an integer is a build index, any other a scene name, so a scene
        // whose name is a plain number cannot be loaded by that name.
        long long index;
        // A number no build index can be is an unknown scene, not a wrapped-around index.
        bool ok = !parseInt(a[0], index) ? rt_.loadSceneNow(a[0])
                  : index >= 0 && index <= std::numeric_limits<int>::max() && rt_.loadSceneNow(static_cast<int>(index));
        if (!ok) fail(c, "cannot load scene " + a[0]);
    } else if (n == "teleport" || n == "teleport-to") {
        GameObject* o = object(a[0]);
        if (!o) return 0;
        Vec3 pos;
        // Starts from the current rotation, so teleport without a YAW leaves the object facing as
        // before. A given YAW replaces the whole rotation, with the other two angles at zero.
        Quat rot = o->transform().rotation();
        if (n == "teleport") {
            pos = {toFloat(a[1]), toFloat(a[2]), toFloat(a[3])};
            if (a.size() == 5) rot = Quat::euler(0, toFloat(a[4]), 0);
        } else {
            GameObject* target = object(a[1]);
            if (!target) return 0;
            // DY is added to the target's height; the rotation is taken from the target as well.
            pos = target->transform().position() + Vec3{0, a.size() == 3 ? toFloat(a[2]) : 0.0f, 0};
            rot = target->transform().rotation();
        }
        if (auto* body = o->getComponent<RigidBody>()) body->teleport(pos, rot);
        else { o->transform().setPosition(pos); o->transform().setRotation(rot); }
    } else if (n == "expect-log" || n == "expect-no-log") {
        // Looks at the log as it stands now and does not wait, so a line that needs more frames to
        // appear calls for a frames or seconds command before this one.
        bool seen = LogSink::get().seen(a[0]);
        if (n == "expect-log" && !seen) fail(c, "expected a log line \"" + a[0] + "\", found none");
        if (n == "expect-no-log" && seen) fail(c, "expected no log line \"" + a[0] + "\", found one");
    } else if (n == "expect-active") {
        // Uses resolvePath directly because a missing object is no failure in itself here: it
        // counts as not active, so expecting false passes and expecting true fails with "no
        // object".
        GameObject* o = resolvePath(rt_, a[0]);
        bool active = o && o->activeInHierarchy();
        if (active != (a[1] == "true"))
            fail(c, "expected " + a[0] + " active " + a[1] + ", found " + (o ? (active ? "true" : "false") : "no object"));
    } else if (n == "expect-enabled") {
        GameObject* o = object(a[0]);
        if (!o) return 0;
        Component* comp = o->getComponent(a[1]);
        if (!comp) { fail(c, a[0] + " has no " + a[1]); return 0; }
        if (comp->enabled() != (a[2] == "true"))
            fail(c, "expected " + a[0] + " " + a[1] + " enabled " + a[2] + ", found " + (comp->enabled() ? "true" : "false"));
    } else if (n == "expect-field") {
        GameObject* o = object(a[0]);
        if (!o) return 0;
        Component* comp = o->getComponent(a[1]);
        if (!comp) { fail(c, a[0] + " has no " + a[1]); return 0; }
        const FieldInfo* f = comp->type().field(a[2]);
        if (!f) { fail(c, a[1] + " has no field " + a[2]); return 0; }
        FieldValue actual = f->get(*comp);
        // The dereference relies on checkArgs having refused values that nest too deep, the only
        // case in which parseExpected returns nothing.
        if (!sameValue(actual, *parseExpected(a[3])))
            fail(c, "expected " + a[0] + " " + a[1] + "." + a[2] + " = " + a[3] + ", found " + actual.describe());
    } else if (n == "expect-text") {
        GameObject* o = object(a[0]);
        if (!o) return 0;
        auto* t = o->getComponent<UIText>();
        if (!t) fail(c, a[0] + " has no UIText");
        else if (t->text != a[1]) fail(c, "expected text \"" + a[1] + "\" on " + a[0] + ", found \"" + t->text + "\"");
    } else if (n == "expect-int") {
        // A missing key reads as 0, so expecting 0 passes without one. Expecting another number
        // reports that there is no key instead of a misleading 0.
        if (!Settings::has(a[0]) && toInt(a[1]) != 0) { fail(c, "expected " + a[0] + " = " + a[1] + ", found no key"); return 0; }
        std::int32_t v = Settings::getInt(a[0], 0);
        if (v != toInt(a[1])) fail(c, "expected " + a[0] + " = " + a[1] + ", found " + std::to_string(v));
    } else if (n == "expect-float") {
        // A missing key reads as 0 here too, without a separate message. The tolerance covers the
        // difference between the stored float and the decimal in the script.
        float v = Settings::getFloat(a[0], 0);
        if (std::abs(v - toNumber(a[1])) > 1e-3) fail(c, "expected " + a[0] + " = " + a[1] + ", found " + std::to_string(v));
    } else if (n == "expect-string") {
        std::string v = Settings::getString(a[0], "");
        if (v != a[1]) fail(c, "expected " + a[0] + " = \"" + a[1] + "\", found \"" + v + "\"");
    } else if (n == "expect-scene") {
        long long index;
        Scene* s = rt_.scene();
        // Follows the same rule as load: an integer is compared with the build index, other words
        // with the scene's name. With no scene the expectation fails and reports none.
        bool ok = s && (parseInt(a[0], index) ? s->buildIndex() == index : s->name() == a[0]);
        if (!ok) fail(c, "expected scene " + a[0] + ", found " + (s ? s->name() + " (" + std::to_string(s->buildIndex()) + ")" : "none"));
    } else if (n == "expect-time-scale") {
        if (std::abs(rt_.timeScale() - toNumber(a[0])) > 1e-3)
            fail(c, "expected time scale " + a[0] + ", found " + std::to_string(rt_.timeScale()));
    } else if (n == "screenshot") {
        // The hook has to be tested before it is called, because it may be unset.
        if (!rt_.hooks().screenshot) fail(c, "screenshot needs a window (run without --headless)");
        else if (!rt_.hooks().screenshot(a[0])) fail(c, "cannot write screenshot " + a[0]);
    }
    // Zero tells next() to carry on with the following command before any frame passes.
    return 0;
}

}  // namespace straddle
