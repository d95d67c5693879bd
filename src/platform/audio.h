#pragma once
// Audio sources playing clips from assets/audio/NAME.wav. Headless runs play nothing but count
// every play, so tests can see what sounded.

#include <string>

#include "platform/component.h"
#include "platform/field.h"
#include "platform/registry.h"

namespace straddle {

struct AudioClip {
    std::string name;  ///< file stem under assets/audio; empty: no clip
    bool empty() const { return name.empty(); }
    bool operator==(const AudioClip&) const = default;
};

template <> struct FieldTraits<AudioClip> {
    static bool read(const FieldValue& v, FieldContext&, AudioClip& out) {
        if (v.kind == FieldValue::Kind::Null) { out = {}; return true; }
        if (v.kind != FieldValue::Kind::String) return false;
        out.name = v.text;
        return true;
    }
    static FieldValue write(const AudioClip& c) { return FieldValue::of(c.name); }
};

class AudioSource : public Component {
    STRADDLE_COMPONENT(AudioSource)
    AudioClip clip;
    bool loop = false;
    float volume = 1.0f;
    bool playOnCreate = false;
    /// Music follows the player's music volume; everything else the effects volume.
    bool music = false;

    /// Plays `clip` from the start (looping when `loop` is set).
    void play();
    /// Plays a clip once over whatever this source is playing.
    void playOneShot(const AudioClip& once);
    void stop();
    /// Changes the volume, of the sound playing now too (an engine that follows the pedal).
    void setVolume(float v);
    bool isPlaying() const;
    /// Number of play and playOneShot calls so far, and the clip of the last one.
    int playCount() const { return plays_; }
    const AudioClip& lastPlayed() const { return last_; }

    void onCreate() override;
    void onDisable() override;

private:
    int plays_ = 0;
    AudioClip last_;
    int channel_ = -1;
    double startedAt_ = -1;
};

namespace Audio {
/// The player's music and effects volumes (0..1), applied at once to what is playing.
void setVolumes(float music, float effects);
float musicVolume();
float effectsVolume();
/// The synthesised engine voice under the mix: `firingHz` the cylinders' firing rate (a
/// four-cylinder engine fires twice a revolution: rpm / 30), `load` 0..1 (brighter, rougher),
/// `level` 0..1 times the effects volume. A level or frequency of 0 silences it.
void setEngineTone(float firingHz, float load, float level);
/// Plays a clip once at the effects volume, owned by no source: it sounds on across a scene
/// swap. Headless it is only counted.
void playOnce(const AudioClip& clip);
/// playOnce calls so far, and the clip of the last one (for tests).
int oncePlays();
const AudioClip& lastOnce();
}  // namespace Audio

}  // namespace straddle
