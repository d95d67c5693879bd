/*
 * Compares the stored car selection with last frame's and, on a hand-over, shows a timed note.
 */
#include "gameplay/HandOverNote.h"

#include "platform/engine.h"
#include "platform/settings.h"
#include "state/keys.h"

namespace straddle {

STRADDLE_REGISTER(HandOverNote) {
    type.field("note", &HandOverNote::note);
    type.field("noteText", &HandOverNote::noteText);
    type.field("seconds", &HandOverNote::seconds);
}

void HandOverNote::onStart() {
    selected_ = Settings::getInt(keys::kSelectedPlayer, 0);
    if (note) note->hide();
}

void HandOverNote::onUpdate() {
    int now = selectedNow_.get();
    // The selection counts from 0, so a change from 0 to 1 reads "Car 1 parked" and "now car 2".
    // Jumps, and drops back to 0, are taken over silently.
    if (now == selected_ + 1) {
        std::string text = "Car " + std::to_string(now) + " parked \xE2\x80\x94 now car " + std::to_string(now + 1);
        if (noteText) noteText->text = text;  // U+2014 above
        if (note) note->show();
        shownFor_ = 0;
        Log::info(text);
    }
    selected_ = now;
    if (shownFor_ < 0) return;
    shownFor_ += Time::delta();
    if (shownFor_ >= seconds) {
        shownFor_ = -1;
        if (note) note->hide();
    }
}

}  // namespace straddle
