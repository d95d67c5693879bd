// Audio sources: SDL_mixer channels when the window opened the device; otherwise plays are
// counted and timed by the clip's length so that isPlaying answers the same way headless.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>

#include "engine/audio_bus.h"
#include "engine/audio_device.h"
#include "engine/mixer_library.h"
#include "engine/runtime.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace straddle {

STRADDLE_REGISTER(AudioSource) {
    type.field("clip", &AudioSource::clip);
    type.field("loop", &AudioSource::loop);
    type.field("volume", &AudioSource::volume);
    type.field("playOnCreate", &AudioSource::playOnCreate);
    type.field("music", &AudioSource::music);
    type.operation("play", &AudioSource::play);
    type.operation("stop", &AudioSource::stop);
}

namespace audio {
namespace {

constexpr int kChannels = 32;

struct Device {
    bool open = false;
    const MixerFunctions* mix = nullptr;  // set while open
    std::string assetsDir;
    std::map<std::string, Mix_Chunk*> chunks;  // null: known to be missing
    std::array<const void*, kChannels> owners{};  // the source that started each channel
    // Kept without the player's setting mixed in, so that applyVolumes can work out a sounding
    // channel's volume afresh when that setting changes.
    std::array<float, kChannels> base{};           // each channel's own volume
    std::array<bool, kChannels> music{};
    Bus bus;  // touched by the audio thread while open
};

// The player's volumes live beside the device: they hold headless too, where nothing sounds.
float gMusicVolume = 1, gEffectsVolume = 1;

// Converts a source's volume to the mixer's 0..128 scale. A full-volume effect with the player's
// setting at 1 gives 0.45 * 128 = 57.6, so 58; with the setting at 0.5 it gives 28.8, so 29.
int mixVolume(float base, bool music) {
    float v = std::clamp(base, 0.0f, 1.0f) * (music ? gMusicVolume : gEffectsVolume) * kBusGain;
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

Device& device() {
    static Device d;
    return d;
}

std::string clipPath(const std::string& assetsDir, const std::string& name) {
    return assetsDir + "/audio/" + name + ".wav";
}

// WAV headers are little-endian: bytes 44 AC 00 00 give 0xAC44, that is 44100. The top byte is
// made unsigned before its shift because 0x80 << 24 does not fit an int.
std::uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }

}  // namespace

bool validClipName(const std::string& name) {
    // The dots are looked for anywhere in the name, so "a..b" is refused as well.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

bool openDevice(const std::string& assetsDir, std::string& error) {
    Device& d = device();
    // A second call changes nothing: the assets folder of the first stays in use until
    // closeDevice.
    if (d.open) return true;
    const MixerFunctions* mix = mixerFunctions(error);
    if (!mix) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) { error = SDL_GetError(); return false; }
    if (mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        // Undoes the init above, so a failed open leaves nothing behind for closeDevice, which
        // returns early then.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mix->AllocateChannels(kChannels);
    int rate = 44100, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    // The device may have settled on another format than the one asked for. Bus::process reads
    // 16-bit stereo only, so with anything else clips still play, but without the engine voice and
    // the limiter.
    mix->QuerySpec(&rate, &format, &channels);
    if (format == AUDIO_S16SYS && channels == 2) {
        // Reset before the callback is attached: from then on the audio thread works on this
        // state.
        d.bus = Bus{};
        d.bus.rate = rate;
        mix->SetPostMix(postMix, &d.bus);
    }
    d.mix = mix;
    d.open = true;
    d.assetsDir = assetsDir;
    d.owners.fill(nullptr);
    return true;
}

void closeDevice() {
    Device& d = device();
    if (!d.open) return;
    // The callback goes first, then all channels are halted, and only then are the chunks freed,
    // since a sounding channel still reads its chunk's samples.
    d.mix->SetPostMix(nullptr, nullptr);
    d.mix->HaltChannel(-1);
    for (auto& [_, c] : d.chunks)
        if (c) d.mix->FreeChunk(c);
    d.chunks.clear();
    d.mix->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.open = false;
}

bool deviceOpen() { return device().open; }

double clipSeconds(const std::string& assetsDir, const std::string& name) {
    static std::map<std::string, double> known;
    if (!validClipName(name)) return 0;
    std::string path = clipPath(assetsDir, name);
    // A length of 0 for a missing or unreadable file is remembered too, so a file added later is
    // not noticed while the program runs.
    if (auto it = known.find(path); it != known.end()) return it->second;
    double seconds = 0;
    std::ifstream in(path, std::ios::binary);
    unsigned char head[12];
    if (in.read(reinterpret_cast<char*>(head), 12) && std::string(reinterpret_cast<char*>(head), 4) == "RIFF" &&
        std::string(reinterpret_cast<char*>(head) + 8, 4) == "WAVE") {
        std::uint32_t byteRate = 0;
        unsigned char chunk[8];
        // Walks the RIFF chunks by their sizes until "data" turns up. Chunks are padded to an even
        // length, hence the extra byte skipped after an odd size.
        while (in.read(reinterpret_cast<char*>(chunk), 8)) {
            std::string id(reinterpret_cast<char*>(chunk), 4);
            std::uint32_t size = le32(chunk + 4);
            if (id == "fmt " && size >= 16) {
                unsigned char fmt[16];
                in.read(reinterpret_cast<char*>(fmt), 16);
                byteRate = le32(fmt + 8);
                in.seekg(size - 16 + (size & 1), std::ios::cur);
            } else if (id == "data") {
                // Bytes over bytes per second: 352800 bytes of 44.1 kHz 16-bit stereo, at 176400 a
                // second, last 2 s. Without an earlier "fmt " chunk the length stays 0.
                if (byteRate) seconds = static_cast<double>(size) / byteRate;
                break;
            } else {
                in.seekg(size + (size & 1), std::ios::cur);
            }
        }
    }
    known[path] = seconds;
    return seconds;
}

namespace {
// Loads a clip on first use; needs an open device. A failure is cached as null, so it is logged
// once per name rather than at every play, until closeDevice clears the map.
Mix_Chunk* chunk(const std::string& name) {
    Device& d = device();
    auto it = d.chunks.find(name);
    if (it != d.chunks.end()) return it->second;
    Mix_Chunk* c = validClipName(name) ? d.mix->LoadWAV(clipPath(d.assetsDir, name).c_str()) : nullptr;
    if (!c) Log::error("audio clip \"" + name + "\" not found or unreadable");
    d.chunks[name] = c;
    return c;
}

/// Starts a clip on a free channel; the channel, or -1 when nothing sounds.
int start(const void* owner, const std::string& name, bool loop, float volume, bool music) {
    if (!deviceOpen() || name.empty()) return -1;
    Mix_Chunk* c = chunk(name);
    if (!c) return -1;
    // The first -1 asks for any free channel. When all are busy the new sound is dropped and the
    // others play on.
    int ch = device().mix->PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return -1;
    device().mix->Volume(ch, mixVolume(volume, music));
    device().owners[ch] = owner;
    device().base[ch] = volume;
    device().music[ch] = music;
    return ch;
}

void setChannelVolume(int ch, float volume) {
    if (!deviceOpen() || ch < 0 || ch >= kChannels) return;
    device().base[ch] = volume;
    device().mix->Volume(ch, mixVolume(volume, device().music[ch]));
}

void applyVolumes() {
    if (!deviceOpen()) return;
    // Covers every sounding channel, one-shots included, although no source can reach those any
    // more.
    for (int ch = 0; ch < kChannels; ++ch)
        if (device().mix->Playing(ch)) device().mix->Volume(ch, mixVolume(device().base[ch], device().music[ch]));
}

// A channel that has finished may since have been given to another sound, so a stored number
// proves nothing by itself. Call it only with the device open, since it asks the mixer.
bool owns(const void* owner, int ch) {
    return ch >= 0 && ch < kChannels && device().owners[ch] == owner && device().mix->Playing(ch);
}

void halt(int ch) { device().mix->HaltChannel(ch); }

double now() {
    Runtime* rt = Runtime::current();
    return rt ? rt->realClock() : 0.0;
}

std::string assetsDir() {
    Runtime* rt = Runtime::current();
    return rt ? rt->options().assetsDir : std::string();
}
}  // namespace
}  // namespace audio

// A source that is disabled or hidden stays silent, but every call is counted: the count says
// what the game asked for.
void AudioSource::play() {
    ++plays_;
    last_ = clip;
    // Cuts this source's previous sound and clears its start time, so that isPlaying is false if
    // the next line returns.
    stop();
    if (clip.empty() || !isActiveAndEnabled()) return;
    // Set even when no channel can be had; isPlaying then goes by the clock.
    startedAt_ = audio::now();
    channel_ = audio::start(this, clip.name, loop, volume, music);
}

// Keeps the value for later plays and applies it at once to a sound still going.
void AudioSource::setVolume(float v) {
    volume = v;
    if (audio::deviceOpen() && audio::owns(this, channel_)) audio::setChannelVolume(channel_, v);
}

void AudioSource::playOneShot(const AudioClip& once) {
    ++plays_;
    last_ = once;
    if (once.empty() || !isActiveAndEnabled()) return;
    // Started without an owner, so stop, setVolume and isPlaying ignore it and it may overlap the
    // source's own clip.
    audio::start(nullptr, once.name, false, volume, music);
}

void AudioSource::stop() {
    if (audio::deviceOpen() && audio::owns(this, channel_)) audio::halt(channel_);
    channel_ = -1;
    startedAt_ = -1;
}

// With a channel the mixer decides. Otherwise a loop plays until stopped, and a 2 s clip started
// at 10.0 counts as playing until the clock reaches 12.0.
bool AudioSource::isPlaying() const {
    if (startedAt_ < 0) return false;
    if (audio::deviceOpen() && channel_ >= 0) return audio::owns(this, channel_);
    if (loop) return true;
    return audio::now() - startedAt_ < audio::clipSeconds(audio::assetsDir(), clip.name);
}

void AudioSource::onCreate() {
    if (playOnCreate) play();
}

void AudioSource::onDisable() { stop(); }

namespace Audio {
// Sounding channels change at once; the engine voice takes the new effects volume at the next
// setEngineTone.
void setVolumes(float music, float effects) {
    audio::gMusicVolume = std::clamp(music, 0.0f, 1.0f);
    audio::gEffectsVolume = std::clamp(effects, 0.0f, 1.0f);
    audio::applyVolumes();
}
float musicVolume() { return audio::gMusicVolume; }
float effectsVolume() { return audio::gEffectsVolume; }

namespace {
int gOncePlays = 0;
AudioClip gLastOnce;
}  // namespace

void setEngineTone(float firingHz, float load, float level) {
    auto& voice = audio::engineVoice();
    // Relaxed order is enough: the three values are independent targets that the audio thread
    // glides towards, so a mix of old and new ones does no harm.
    voice.firingHz.store(std::max(firingHz, 0.0f), std::memory_order_relaxed);
    voice.load.store(std::clamp(load, 0.0f, 1.0f), std::memory_order_relaxed);
    voice.level.store(std::clamp(level, 0.0f, 1.0f) * audio::gEffectsVolume, std::memory_order_relaxed);
}

// Belongs to no source, so nothing can stop it early. An empty clip is counted but starts nothing.
void playOnce(const AudioClip& clip) {
    ++gOncePlays;
    gLastOnce = clip;
    audio::start(nullptr, clip.name, false, 1.0f, false);
}
int oncePlays() { return gOncePlays; }
const AudioClip& lastOnce() { return gLastOnce; }
}  // namespace Audio

}  // namespace straddle
