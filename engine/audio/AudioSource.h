// A sound on an object: one clip with loop, volume and mute, plus fire-and-forget one-shots.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"

namespace engine {

// Only an enabled source on an active object sounds: Play does nothing otherwise, and disabling
// or deactivating stops it. With playOnAwake (the default) every enable plays the clip from its
// start. Playback time runs on unscaled time, so the time scale never bends a sound.
class AudioSource : public Behaviour {
public:
    ~AudioSource() override;

    AudioClip* clip() const { return m_clip.get(); }
    // A different clip stops what was playing.
    void SetClip(Ref<AudioClip> clip);
    bool loop() const { return m_loop; }
    // Applies from the end of the current pass: turning it off lets the clip finish.
    void SetLoop(bool loop) { m_loop = loop; }
    float volume() const { return m_volume; }
    void SetVolume(float volume);  // clamped to 0..1
    bool mute() const { return m_mute; }
    void SetMute(bool mute);
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }

    // Playing and not paused: the clip, or a one-shot still sounding.
    bool isPlaying() const;
    // Seconds into the clip (within one pass when looping); 0 when stopped.
    float time() const { return static_cast<float>(m_time); }

    // The clip from its start, also when it is playing. One-shots go on.
    void Play();
    // The clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once on top of whatever plays, at volume x volumeScale; it does not touch
    // the source's own clip.
    void PlayOneShot(Ref<AudioClip> clip, float volumeScale = 1);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Shot {
        VoiceId voice;
        double remaining;
        float scale;
        uint64_t startFrame;
    };
    float EffectiveVolume() const { return m_mute ? 0.0f : m_volume; }
    VoiceId StartVoice(const AudioClip& clip, bool loop, float volume, bool oneShot);
    void StopMain(bool asked);
    void PushVolume();

    Ref<AudioClip> m_clip;
    bool m_loop = false;
    float m_volume = 1;
    bool m_mute = false;
    bool m_playOnAwake = true;

    bool m_playing = false;  // the clip was started and has not ended or been stopped
    bool m_paused = false;
    bool m_voiceLoops = false;  // what the current voice was started with
    VoiceId m_voice = 0;
    double m_time = 0;
    uint64_t m_startFrame = 0;
    std::vector<Shot> m_shots;
};

}  // namespace engine
