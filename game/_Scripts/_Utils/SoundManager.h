// Music and effects of the game scene, played by clip name: one music source that fades around
// screen transitions, two effect channels, and the player's music and effect switches.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

class SoundManager : public engine::Behaviour {
public:
    static SoundManager* Instance() { return _instance.get(); }

    static inline engine::Ref<SoundManager> _instance;
    engine::Ref<engine::AudioSource> m_bgSound;   // music
    engine::Ref<engine::AudioSource> m_fxSound;   // effect channel 1
    engine::Ref<engine::AudioSource> m_fxSound2;  // effect channel 2
    std::vector<engine::Ref<engine::AudioClip>> m_bgAudioClips;
    std::vector<engine::Ref<engine::AudioClip>> m_fxAudioClips;
    // The channel volume each effect clip plays at, by its index in m_fxAudioClips (1 when
    // missing): the recipes all peak alike, so the cat's step is turned down here.
    std::vector<float> m_fxVolumes;

    static constexpr float kFadeInVolume = 0.67f;
    static constexpr double kFadeSeconds = 1.0;

    // The first live sound manager stays; a new scene's takes over once it is gone.
    void Awake() override {
        if (!_instance) _instance = this;
    }
    // First frame: a switch that is off silences its sources.
    void Start() override;
    void OnDestroy() override;

    // After the player changed a switch.
    void SetSoundSetting();
    void PlayBg(const std::string& clipName);
    void StopBg();
    void FadeOutBg();
    void FadeInBg();
    // The named effect on channel 1 (restarting the channel), unless effects are off.
    void PlayFx(const std::string& clipName);
    // The same on channel 2.
    void PlayFx2(const std::string& clipName);
    void PauseBgForAds() {}
    void PlayBgForAds() {}

private:
    void PlayOn(engine::AudioSource* channel, const std::string& clipName);
    void FadeTo(float volume);

    engine::TweenPtr m_fade;
};
