#pragma once
// Small steps the menu screens share: the click sound and showing or hiding a referenced
// object. A missing reference fails the step with an error naming the field, as the engine's
// other behaviours do.

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/object.h"

namespace straddle::menus {

/// Plays `clip` once on the audio source of the behaviour's own object.
inline void playOnce(const Component& self, const AudioClip& clip) {
    need(self.gameObject().getComponent<AudioSource>(), "AudioSource on this object").playOneShot(clip);
}

inline void show(GameObject* object, const char* field) { need(object, field).show(); }
inline void hide(GameObject* object, const char* field) { need(object, field).hide(); }

}  // namespace straddle::menus
