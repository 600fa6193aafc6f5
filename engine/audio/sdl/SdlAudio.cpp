// SDL2_mixer playback: clips become mixer chunks once, voices take channels from our own pool.
#include "engine/audio/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Plays voices on SDL2_mixer channels taken from a pool of free channel numbers. Starting a voice
// converts its clip to a mixer chunk on first use, takes a channel and maps a new voice id to it;
// ending the voice halts the channel and returns it to the pool. Volumes from 0 to 1 are scaled to
// the mixer's integer range, so 0.5 becomes 64 of 128.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio device, sound is off: ") + SDL_GetError());
        return nullptr;
    }
    int opened = 0;
    for (int rate : {44100, 22050}) {
        if (Mix_OpenAudio(rate, AUDIO_S16SYS, 2, 1024) == 0) {
            opened = rate;
            break;
        }
    }
    if (!opened) {
        Log::Warning(std::string("audio device did not open, sound is off: ") + Mix_GetError());
        // Gives back the subsystem started above, since no object exists whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may run at another rate than the one requested, so the mixer is asked for the
    // real one.
    b->m_frequency = Mix_QuerySpec(&freq, &format, &channels) ? freq : opened;
    b->m_channels = Mix_AllocateChannels(16);
    // Pushed from high to low because channels are taken from the back, so channel 0 is handed out
    // first.
    for (int c = b->m_channels - 1; c >= 0; --c) b->m_freeChannels.push_back(c);
    Log::Info("audio: SDL2_mixer at " + std::to_string(b->m_frequency) + " Hz");
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Halting comes first so that no channel still plays a chunk being freed, and the chunks go
    // before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : m_chunks) Mix_FreeChunk(chunk);
    m_chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip) {
    if (auto it = m_chunks.find(clip.GetInstanceID()); it != m_chunks.end()) return it->second;
    // Chunks of clips that are gone are freed here rather than kept for the rest of the run.
    for (auto it = m_chunks.begin(); it != m_chunks.end();) {
        if (!Object::IsAlive(it->first)) {
            Mix_FreeChunk(it->second);
            it = m_chunks.erase(it);
        } else {
            ++it;
        }
    }
    // Through a WAV image, so the mixer converts the samples to the device's format itself.
    std::string wav = clip.ToWavBytes();
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    // The 1 makes the mixer close the stream itself. The chunk holds its own converted samples, so
    // the WAV string may go out of scope afterwards.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        Log::Warning("audio clip \"" + clip.name() + "\" could not be prepared: " + Mix_GetError());
        return nullptr;
    }
    m_chunks[clip.GetInstanceID()] = chunk;
    return chunk;
}

// Doubles the pool when it runs dry: growing from 16 to 32 adds channels 31 down to 16, and 16 is
// taken next. Returns -1 if the mixer adds none.
int SdlAudioBackend::TakeChannel() {
    if (m_freeChannels.empty()) {
        int grown = Mix_AllocateChannels(m_channels * 2);
        for (int c = grown - 1; c >= m_channels; --c) m_freeChannels.push_back(c);
        m_channels = grown;
        if (m_freeChannels.empty()) return -1;
    }
    int c = m_freeChannels.back();
    m_freeChannels.pop_back();
    return c;
}

VoiceId SdlAudioBackend::Play(const VoiceRequest& r) {
    if (!r.clip || r.clip->samples() == 0) return 0;
    Mix_Chunk* chunk = ChunkFor(*r.clip);
    if (!chunk) return 0;
    int channel = TakeChannel();
    if (channel < 0) return 0;
    // A channel keeps the volume of its previous voice, so the new one is set before playback
    // starts.
    Mix_Volume(channel, MixVolume(r.volume));
    if (Mix_PlayChannel(channel, chunk, r.loop ? -1 : 0) < 0) {
        Log::Warning("audio clip \"" + r.clip->name() + "\" did not play: " + Mix_GetError());
        // Without this the channel would be lost to the pool, as no voice refers to it.
        m_freeChannels.push_back(channel);
        return 0;
    }
    VoiceId v = Audio::NewVoiceId();
    m_voices[v] = channel;
    return v;
}

// Serves both Stop and Release. The halt matters at a natural end too, since the source's clock
// can finish before the mixer does. An unknown or already freed id is ignored, so a channel never
// enters the pool twice.
void SdlAudioBackend::FreeVoice(VoiceId v) {
    auto it = m_voices.find(v);
    if (it == m_voices.end()) return;
    Mix_HaltChannel(it->second);
    m_freeChannels.push_back(it->second);
    m_voices.erase(it);
}

void SdlAudioBackend::Stop(VoiceId v) { FreeVoice(v); }
void SdlAudioBackend::Release(VoiceId v) { FreeVoice(v); }

void SdlAudioBackend::Pause(VoiceId v) {
    if (auto it = m_voices.find(v); it != m_voices.end()) Mix_Pause(it->second);
}

void SdlAudioBackend::Resume(VoiceId v) {
    if (auto it = m_voices.find(v); it != m_voices.end()) Mix_Resume(it->second);
}

void SdlAudioBackend::SetVolume(VoiceId v, float volume) {
    if (auto it = m_voices.find(v); it != m_voices.end()) Mix_Volume(it->second, MixVolume(volume));
}

}  // namespace engine
