// The SDL2_mixer back end: one mixer channel per playing voice.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the device at 44100 Hz, else 22050 Hz; none (with a warning) when neither opens.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    VoiceId Play(const VoiceRequest& request) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Release(VoiceId voice) override;

    int frequency() const { return m_frequency; }

private:
    SdlAudioBackend() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int TakeChannel();
    void FreeVoice(VoiceId voice);

    int m_frequency = 0;
    int m_channels = 0;  // mixer channels allocated
    // Channels are handed out here, never by the mixer, so a channel that finished on the audio
    // thread is not reused before its voice is released on the main thread.
    std::vector<int> m_freeChannels;
    std::map<VoiceId, int> m_voices;
    std::map<uint64_t, Mix_Chunk*> m_chunks;  // by clip instance id
};

}  // namespace engine
