// Audio source playback state kept on the main thread; the back end only makes the sound.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"

namespace engine {

// Tracks how far a source's clip and its one-shots have played, using the frame clock rather than
// asking the back end. Play and PlayOneShot open voices, Update advances the clocks and releases
// voices that have run out, and Stop ends them early. The clip has a single voice while each
// one-shot has its own entry, and one pause flag covers them all. Update must therefore run each
// frame for a sound to be seen as finished.
AudioSource::~AudioSource() {
    // Destroyed without its lifecycle steps (a whole scene dropped at once): still silence it.
    StopMain(true);
    for (auto& s : m_shots) Audio::backend().Stop(s.voice);
    m_shots.clear();
}

void AudioSource::SetClip(Ref<AudioClip> clip) {
    if (clip == m_clip) return;
    if (m_playing) {
        StopMain(true);
        m_paused = false;
    }
    m_clip = clip;
}

void AudioSource::SetVolume(float volume) {
    // NaN and infinities count as 0, since a clamp would let NaN through.
    volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    float before = EffectiveVolume();
    m_volume = volume;
    // Comparing effective volumes avoids needless back-end calls: on a muted source a change from
    // 1 to 0.5 is 0 before and after, and the new value is pushed on unmuting.
    if (EffectiveVolume() != before) PushVolume();
}

void AudioSource::SetMute(bool mute) {
    float before = EffectiveVolume();
    m_mute = mute;
    if (EffectiveVolume() != before) PushVolume();
}

void AudioSource::PushVolume() {
    AudioBackend& b = Audio::backend();
    if (m_voice) b.SetVolume(m_voice, EffectiveVolume());
    for (auto& s : m_shots) b.SetVolume(s.voice, EffectiveVolume() * s.scale);
}

bool AudioSource::isPlaying() const { return !m_paused && (m_playing || !m_shots.empty()); }

// The result may be 0 when the back end cannot play the clip. The source still runs its clock in
// that case, which is why callers test the main voice before using it.
VoiceId AudioSource::StartVoice(const AudioClip& clip, bool loop, float volume, bool oneShot) {
    VoiceRequest r;
    r.clip = &clip;
    r.loop = loop;
    r.volume = volume;
    r.oneShot = oneShot;
    r.sourceId = GetInstanceID();
    r.sourceName = gameObject() ? gameObject()->name() : std::string();
    return Audio::backend().Play(r);
}

// `asked` separates a stop made on purpose from a clip reaching its end: the first calls Stop, the
// second Release, and the null back end logs only the first.
void AudioSource::StopMain(bool asked) {
    if (m_voice) {
        if (asked) Audio::backend().Stop(m_voice);
        else Audio::backend().Release(m_voice);
    }
    m_voice = 0;
    m_playing = false;
    m_time = 0;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    AudioClip* c = m_clip.get();
    StopMain(true);
    // The pause flag also holds the one-shots, so clearing it has to resume their voices too.
    if (m_paused) {
        for (auto& s : m_shots) Audio::backend().Resume(s.voice);
        m_paused = false;
    }
    if (!c) return;
    m_voice = StartVoice(*c, m_loop, EffectiveVolume(), false);
    m_voiceLoops = m_loop;
    m_playing = true;
    m_time = 0;
    m_startFrame = Time::frameCount();
}

void AudioSource::Stop() {
    StopMain(true);
    for (auto& s : m_shots) Audio::backend().Stop(s.voice);
    m_shots.clear();
    m_paused = false;
}

void AudioSource::Pause() {
    // Pausing a silent source leaves the flag clear, so a later UnPause does nothing.
    if (!isPlaying()) return;
    m_paused = true;
    if (m_voice) Audio::backend().Pause(m_voice);
    for (auto& s : m_shots) Audio::backend().Pause(s.voice);
}

void AudioSource::UnPause() {
    if (!m_paused) return;
    m_paused = false;
    if (m_voice) Audio::backend().Resume(m_voice);
    for (auto& s : m_shots) Audio::backend().Resume(s.voice);
}

void AudioSource::PlayOneShot(Ref<AudioClip> clip, float volumeScale) {
    AudioClip* c = clip.get();
    if (!c || !isActiveAndEnabled()) return;
    // Scales above 1 are kept; negative or non-finite ones become 0.
    float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    VoiceId v = StartVoice(*c, false, EffectiveVolume() * scale, true);
    m_shots.push_back({v, static_cast<double>(c->length()), scale, Time::frameCount()});
}

void AudioSource::OnEnable() {
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    if (m_paused) return;
    double dt = Time::unscaledDeltaTime();
    uint64_t frame = Time::frameCount();
    // A sound started during this frame starts counting with the next one.
    if (m_playing && m_startFrame != frame) {
        AudioClip* c = m_clip.get();
        double len = c ? c->length() : 0;
        m_time += dt;
        if (!c) {
            StopMain(true);
        } else if (m_time >= len) {
            if (m_loop && len > 0) {
                // Keeps the overshoot so the time stays in step: a 2 second clip at 4.5 seconds
                // goes on from 0.5.
                m_time = std::fmod(m_time, len);
                // Loop turned on during a single pass: the voice has ended, start a looping one.
                if (!m_voiceLoops) {
                    if (m_voice) Audio::backend().Release(m_voice);
                    m_voice = StartVoice(*c, true, EffectiveVolume(), false);
                    m_voiceLoops = true;
                }
            } else {
                // Also reached when looping was turned off mid-pass; the release then ends a voice
                // that would otherwise repeat. A clip of zero length ends here too.
                StopMain(false);
            }
        }
    }
    for (size_t i = 0; i < m_shots.size();) {
        if (m_shots[i].startFrame != frame) m_shots[i].remaining -= dt;
        if (m_shots[i].remaining <= 0) {
            Audio::backend().Release(m_shots[i].voice);
            // The index stays put after an erase, because the next shot has moved into this slot.
            m_shots.erase(m_shots.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace engine
