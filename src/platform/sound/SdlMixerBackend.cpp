/*
 * Plays sounds on SDL_mixer channels, with the channel number serving as the voice given to the
 * caller. open() has to succeed before decode() or start() can do anything: a non-zero _session
 * marks the device as open, and the calls on voices check it along with the channel range. start()
 * gets an idle channel from freeChannel(), which enlarges the pool when all are in use. close()
 * undoes open() and does nothing when repeated.
 */
#include "platform/sound/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace platform::sound {

namespace {
constexpr int INITIAL_CHANNELS = 32;
constexpr int MAX_CHANNELS = 256;

// Maps 0..1 onto SDL_mixer's 0..128, rounded to the nearest step: 0.5 gives 64, 0.3 gives 38 (from
// 38.4), and 1.7 is clamped to 128.
int mixVolume(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME)); }
}  // namespace

// One counter serves all backends, which keeps numbers distinct between them. It is raised before
// it is returned, so the first session is 1 and 0 can mean closed.
std::uint64_t MixerBackend::nextSession() {
    static std::uint64_t counter = 0;
    return ++counter;
}

SdlMixerBackend::SdlMixerBackend(std::string driver) : _driver(std::move(driver)) {}

SdlMixerBackend::~SdlMixerBackend() { close(); }

bool SdlMixerBackend::open() {
    if (_session != 0) return true;
    _error.clear();
    // The override priority lets the chosen driver win over the environment variable. The hint is
    // needed only while the subsystem starts and is reset straight after, on failure too.
    if (!_driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, _driver.c_str(), SDL_HINT_OVERRIDE);
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!_driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!ok) {
        _error = std::string("no audio driver: ") + SDL_GetError();
        return false;
    }
    _audioInitialised = true;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        _error = std::string("cannot open the sound device: ") + Mix_GetError();
        // Undo the steps already taken, so a failed open leaves nothing initialised and can be
        // tried again.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _audioInitialised = false;
        return false;
    }
    if (!Mix_HasChunkDecoder("MP3")) Log::warn("sound", "this mixer cannot decode MP3 sounds");
    _channels = Mix_AllocateChannels(INITIAL_CHANNELS);
    _session = nextSession();
    return true;
}

void SdlMixerBackend::close() {
    if (_session != 0) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        _session = 0;
        _channels = 0;
    }
    if (_audioInitialised) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _audioInitialised = false;
    }
}

std::shared_ptr<const void> SdlMixerBackend::decode(const std::vector<std::uint8_t>& bytes) {
    if (_session == 0 || bytes.empty()) return nullptr;
    // SDL reads straight from the caller's bytes without copying them; that suffices because the
    // chunk is fully decoded before this method returns.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    // Closed here rather than by the mixer: some of its error paths forget to.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    if (!chunk) {
        _error = std::string("cannot decode: ") + Mix_GetError();
        return nullptr;
    }
    // Freeing a chunk is safe after the device has closed as well.
    return std::shared_ptr<const void>(chunk, [](const void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(const_cast<void*>(c))); });
}

// Paused channels count as playing, so a held voice never loses its channel here. With 32 busy
// channels the pool grows to 64 and channel 32 is returned; further doubling ends at 256, after
// which the answer is -1.
int SdlMixerBackend::freeChannel() {
    for (int ch = 0; ch < _channels; ++ch)
        if (Mix_Playing(ch) == 0) return ch;
    if (_channels >= MAX_CHANNELS) return -1;
    int first = _channels;
    _channels = Mix_AllocateChannels(std::min(_channels * 2, MAX_CHANNELS));
    return first < _channels ? first : -1;
}

int SdlMixerBackend::start(const std::shared_ptr<const void>& data, bool looped, double volume, bool held) {
    if (_session == 0 || !data) return -1;
    int ch = freeChannel();
    if (ch < 0) {
        _error = "every mixer channel is busy";
        return -1;
    }
    auto* chunk = static_cast<Mix_Chunk*>(const_cast<void*>(data.get()));
    // A voice that starts held starts silent, so nothing of it is heard
    // before the hold takes effect.
    Mix_Volume(ch, held ? 0 : mixVolume(volume));
    // The argument counts extra repeats: -1 loops without end, 0 plays once.
    if (Mix_PlayChannel(ch, chunk, looped ? -1 : 0) < 0) {
        _error = std::string("cannot play: ") + Mix_GetError();
        return -1;
    }
    // The pause has to follow the start, because it acts only on a channel that is playing. The
    // real volume is set once the channel is paused, ready for the release.
    if (held) {
        Mix_Pause(ch);
        Mix_Volume(ch, mixVolume(volume));
    }
    return ch;
}

void SdlMixerBackend::stop(int voice) {
    if (_session != 0 && voice >= 0 && voice < _channels) Mix_HaltChannel(voice);
}

void SdlMixerBackend::setHeld(int voice, bool held) {
    if (_session == 0 || voice < 0 || voice >= _channels) return;
    if (held) Mix_Pause(voice);
    else Mix_Resume(voice);
}

void SdlMixerBackend::setVolume(int voice, double volume) {
    if (_session != 0 && voice >= 0 && voice < _channels) Mix_Volume(voice, mixVolume(volume));
}

bool SdlMixerBackend::isActive(int voice) const {
    return _session != 0 && voice >= 0 && voice < _channels && Mix_Playing(voice) != 0;
}

}  // namespace platform::sound
