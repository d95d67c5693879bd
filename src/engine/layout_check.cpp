/*
 * Measures the UI as it is laid out now and returns one sentence per fault. Each call builds a
 * fresh Checker, which cuts the draw list down to the top layer, sorts what remains into touch
 * targets and drawn texts, then holds those lists against each other and against the safe area.
 * Collecting has to finish before the comparisons start, since a target is also compared with
 * targets and texts found after it. Texts are measured by one shared TextMeasure, whose fonts
 * outlive the call.
 */
#include "engine/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "engine/runtime.h"
#include "engine/text_library.h"
#include "engine/ui_layout.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace straddle {

namespace {

constexpr float kSlack = 0.5f;  // pixels: rounding, not a fault

// Rounded to whole pixels, so two edges that differ by more than the slack can still read the same
// in a message: 99.6 and 100.4 both print as 100.
std::string describe(Rect r) {
    char text[80];
    std::snprintf(text, sizeof text, "[%.0f,%.0f %.0fx%.0f]", r.x, r.y, r.width, r.height);
    return text;
}

std::string named(const GameObject& o, Rect r) { return "\"" + o.name() + "\" " + describe(r); }

bool overlap(Rect a, Rect b) {
    // Negative when the two lie apart. Neighbours that share an edge do not count: 0..100 against
    // 99.7..200 gives 0.3, which is under the slack.
    float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack;
}

bool inside(Rect inner, Rect outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// An object counts as its own descendant, so a button that carries its text on the same object is
// exempt as well.
bool descendsFrom(const GameObject& o, const GameObject& ancestor) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

/// The fonts the renderer draws with, measured as it wraps them (at the box's width, on spaces).
class TextMeasure {
public:
    /// The size of the drawn text in pixels; false when no font could be opened.
    bool size(const UIText& t, float pixelSize, float boxWidth, float& w, float& h) {
        int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 400);
        TTF_Font* f = font(px, t.bold);
        if (!f) return false;
        // A box narrower than one font size, even an empty one, still wraps at the font size, so
        // the wrap width stays positive.
        int wrap = std::max(static_cast<int>(boxWidth), px);
        int lines = 0, widest = 0;
        size_t start = 0;
        // The bound is <= so that a text ending in a newline yields a last empty line: "a\n" has
        // size 2, and the pass at start 2 counts it.
        while (start <= t.text.size()) {
            size_t end = t.text.find('\n', start);
            if (end == std::string::npos) end = t.text.size();
            wrapParagraph(f, t.text.substr(start, end - start), wrap, lines, widest);
            start = end + 1;
        }
        w = static_cast<float>(widest);
        // Line skips lie between lines only: three lines with a skip of 20 and a height of 18 take
        // 2 * 20 + 18 = 58.
        h = static_cast<float>((lines - 1) * functions_->FontLineSkip(f) + functions_->FontHeight(f));
        return true;
    }

private:
    int width(TTF_Font* f, const std::string& s) {
        int w = 0, h = 0;
        functions_->SizeUTF8(f, s.c_str(), &w, &h);
        return w;
    }
    // Greedy wrapping that adds to `lines` and `widest`, so the caller can sum paragraphs. An
    // empty paragraph still counts as one line.
    void wrapParagraph(TTF_Font* f, const std::string& text, int wrap, int& lines, int& widest) {
        std::string line;
        size_t i = 0;
        while (i <= text.size()) {
            size_t space = text.find(' ', i);
            if (space == std::string::npos) space = text.size();
            std::string word = text.substr(i, space - i);
            std::string candidate = line.empty() ? word : line + " " + word;
            // A word that is too wide on its own is kept whole on its line. It then pushes
            // `widest` past the box, which is how collect comes to report it.
            if (!line.empty() && width(f, candidate) > wrap) {
                widest = std::max(widest, width(f, line));
                ++lines;
                line = word;
            } else {
                line = candidate;
            }
            i = space + 1;
        }
        widest = std::max(widest, width(f, line));
        ++lines;
    }
    TTF_Font* font(int px, bool bold) {
        auto key = std::make_pair(px, bold);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        TTF_Font* f = nullptr;
        if (ready()) {
            std::string path = (std::filesystem::path(Runtime::current()->options().assetsDir) / "fonts" /
                                (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf")).string();
            f = functions_->OpenFont(path.c_str(), px);
        }
        // A failed open is stored as null too, so the same size and weight is not tried again for
        // every text.
        return fonts_[key] = f;
    }
    // Loads and initialises the library at most once; a failure sticks. A non-null font implies
    // this succeeded, which is why size and width use functions_ unchecked.
    bool ready() {
        if (!tried_) {
            tried_ = true;
            std::string why;
            functions_ = textFunctions(why);
            if (functions_ && functions_->Init() != 0) functions_ = nullptr;
        }
        return functions_ != nullptr;
    }
    const TextFunctions* functions_ = nullptr;
    bool tried_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;  // kept open for the process: checks come in runs
};

TextMeasure& measure() {
    static TextMeasure m;
    return m;
}

/// Where the renderer draws a text inside its box: its own size, aligned and centred vertically.
bool drawnExtent(const GameObject& o, const UIText& t, Rect box, Rect& out) {
    float w = 0, h = 0;
    if (!measure().size(t, t.fontSize * uiScaleOf(o), box.width, w, h)) return false;
    // A text wider than its box keeps its aligned edge and spills over the other side, or over
    // both sides equally when centred.
    float x = t.align == UIText::Align::Left    ? box.x
              : t.align == UIText::Align::Right ? box.x + box.width - w
                                                : box.x + (box.width - w) / 2;
    out = {x, box.y + (box.height - h) / 2, w, h};
    return true;
}

/// What a player sees and touches: the UI drawn after the last layer that covers the screen.
std::vector<GameObject*> topLayer(Rect safe) {
    std::vector<GameObject*> list = uiDrawList();
    // Stays 0 when no layer covers the safe area, and then the whole list is kept.
    size_t from = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        GameObject* o = list[i];
        auto* image = o->getComponent<UIImage>();
        if (o->activeInHierarchy() && image && image->isActiveAndEnabled() && image->raycastTarget &&
            inside(safe, UI::screenRect(*o)))
            from = i;
    }
    // The covering layer itself stays: with covers at 2 and 6, entries 0 to 5 go. This must
    // precede the filter below, because `from` indexes the unfiltered list.
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(from));
    std::erase_if(list, [](GameObject* o) { return !o->activeInHierarchy(); });
    return list;
}

// For a target `rect` is the object's whole rectangle; for a text it is the drawn extent, not the
// box.
struct Shown {
    const GameObject* object;
    Rect rect;
};

class Checker {
public:
    explicit Checker(float leastMillimetres) : least_(fingerPixels(leastMillimetres)), leastMm_(leastMillimetres) {
        Runtime* rt = Runtime::current();
        const InputState& in = rt->input();
        const InputState::Insets& s = in.safeArea();
        // With a height of 2400 and insets of 90 at the top and 60 at the bottom, the safe area
        // starts at y 90 and is 2250 high.
        safe_ = {s.left, s.top, in.width() - s.left - s.right, in.height() - s.top - s.bottom};
    }

    std::vector<std::string> run() {
        for (GameObject* o : topLayer(safe_)) collect(*o);
        if (targets_.empty() && texts_.empty()) faults_.push_back("nothing is shown");
        for (size_t i = 0; i < targets_.size(); ++i) checkTarget(i);
        for (const Shown& t : texts_) checkText(t);
        return faults_;
    }

private:
    void collect(GameObject& o) {
        Rect r = UI::screenRect(o);
        if (o.getComponent<Button>()) targets_.push_back({&o, r});
        auto* t = o.getComponent<UIText>();
        // Texts that draw nothing are left out, so they can neither be covered nor lie outside the
        // safe area.
        if (!t || !t->isActiveAndEnabled() || t->text.empty() || t->color.a <= 0) return;
        Rect drawn;
        if (!drawnExtent(o, *t, r, drawn)) {
            // Said once per run, though every text that cannot be measured is skipped.
            if (!fontWarned_) faults_.push_back("no font to measure the texts with");
            fontWarned_ = true;
            return;
        }
        if (drawn.width > r.width + kSlack || drawn.height > r.height + kSlack)
            faults_.push_back("the text of " + named(o, r) + " does not fit its box: it takes " + describe(drawn));
        // Keeping the drawn extent lets a target reach into the blank margin of a text box without
        // a fault.
        texts_.push_back({&o, drawn});
    }

    void checkTarget(size_t i) {
        const Shown& a = targets_[i];
        if (!inside(a.rect, safe_))
            faults_.push_back("target " + named(*a.object, a.rect) + " is outside the safe area " + describe(safe_));
        if (least_ > 0 && (a.rect.width < least_ - kSlack || a.rect.height < least_ - kSlack)) {
            char mm[64];
            std::snprintf(mm, sizeof mm, " is smaller than %.0f mm (%.0f px)", leastMm_, least_);
            faults_.push_back("target " + named(*a.object, a.rect) + mm);
        }
        // Starting at i + 1 reports each pair once and never compares a target with itself.
        for (size_t j = i + 1; j < targets_.size(); ++j) {
            const Shown& b = targets_[j];
            // Nested targets overlap by design, whichever of the two is the parent.
            if (descendsFrom(*b.object, *a.object) || descendsFrom(*a.object, *b.object)) continue;
            if (overlap(a.rect, b.rect))
                faults_.push_back("target " + named(*a.object, a.rect) + " overlaps target " + named(*b.object, b.rect));
        }
        // Only texts on the target or below it are its own; a text on its parent still counts as
        // covered.
        for (const Shown& t : texts_)
            if (!descendsFrom(*t.object, *a.object) && overlap(a.rect, t.rect))
                faults_.push_back("target " + named(*a.object, a.rect) + " covers the text of " + named(*t.object, t.rect));
    }

    void checkText(const Shown& t) {
        if (!inside(t.rect, safe_))
            faults_.push_back("the text of " + named(*t.object, t.rect) + " is outside the safe area " + describe(safe_));
    }

    float least_, leastMm_;
    Rect safe_;
    std::vector<Shown> targets_, texts_;
    std::vector<std::string> faults_;
    bool fontWarned_ = false;
};

}  // namespace

std::vector<std::string> layoutFaults(float leastMillimetres) {
    // The Checker constructor dereferences the runtime, so this has to come first.
    if (!Runtime::current()) return {"no runtime"};
    return Checker(leastMillimetres).run();
}

}  // namespace straddle
