/*
 * Shows a note when the setting under key is empty, then counts down in onUpdate and hides it.
 */
#include "menus/LinkNote.h"

#include "platform/engine.h"
#include "platform/settings.h"

namespace straddle {

STRADDLE_REGISTER(LinkNote) {
    type.field("note", &LinkNote::note);
    type.field("noteText", &LinkNote::noteText);
    type.field("key", &LinkNote::key);
    type.field("message", &LinkNote::message);
    type.field("seconds", &LinkNote::seconds);
    type.operation("explainIfMissing", &LinkNote::explainIfMissing);
}

void LinkNote::onStart() {
    if (note) note->hide();
}

void LinkNote::explainIfMissing() {
    if (!Settings::getString(key).empty()) return;
    if (noteText) noteText->text = message;
    if (note) note->show();
    // Another press while the note is up starts the full time again.
    left_ = seconds;
    Log::info("link unavailable: " + key);
}

void LinkNote::onUpdate() {
    // At rest left_ is 0 or below, so the note is hidden once per countdown.
    if (left_ <= 0) return;
    left_ -= Time::realDelta();
    if (left_ <= 0 && note) note->hide();
}

}  // namespace straddle
