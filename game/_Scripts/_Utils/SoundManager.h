// Music and effects of the game scene, played by clip name.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

class SoundManager : public engine::Behaviour {
public:
    static SoundManager* Instance() { return _instance.get(); }

    engine::Ref<engine::AudioSource> m_fxSound;   // effect channel 1
    engine::Ref<engine::AudioSource> m_fxSound2;  // effect channel 2
    std::vector<engine::Ref<engine::AudioClip>> m_fxAudioClips;

    // The first live sound manager stays; a new scene's takes over once it is gone.
    void Awake() override {
        if (!_instance) _instance = this;
    }

    // The named effect on channel 1 (restarting the channel), unless effects are off.
    void PlayFx(const std::string& clipName);
    // The same on channel 2.
    void PlayFx2(const std::string& clipName);

    static inline engine::Ref<SoundManager> _instance;

private:
    void PlayOn(engine::AudioSource* channel, const std::string& clipName);
};
