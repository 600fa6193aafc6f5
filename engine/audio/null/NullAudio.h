// The silent back end: it plays nothing and records every call, for headless runs and tests.
#pragma once

#include <map>

#include "engine/audio/Audio.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    explicit NullAudioBackend(NullAudioLog& log) : m_log(log) {}
    const char* name() const override { return "null"; }
    VoiceId Play(const VoiceRequest& request) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Release(VoiceId voice) override;

private:
    void Record(AudioCall::Kind kind, VoiceId voice, float volume);
    NullAudioLog& m_log;
    std::map<VoiceId, AudioCall> m_voices;  // what each live voice was started with
};

}  // namespace engine
