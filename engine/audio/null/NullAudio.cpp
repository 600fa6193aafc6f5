// The recording null back end.
#include "engine/audio/null/NullAudio.h"

#include <cstdio>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
// Plays nothing, but keeps a record of each live voice and appends the calls made on it to a
// shared log, which can be rendered as text lines. Play stores the request under a fresh voice id,
// and later calls copy that stored record, so their entries carry the clip and source names
// although only an id is passed in.
std::string Volume(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %.2f", static_cast<double>(v));
    return buf;
}
}  // namespace

std::string AudioCall::ToString() const {
    switch (kind) {
        case Kind::Play:
            // A volume of exactly 1 is left out, so a looping clip at half volume reads "play Step
            // loop 0.50".
            return "play " + clip + (loop ? " loop" : "") + (oneShot ? " once" : "") + (volume != 1 ? Volume(volume) : "");
        case Kind::Stop: return "stop " + clip;
        case Kind::Pause: return "pause " + clip;
        case Kind::Resume: return "resume " + clip;
        case Kind::Volume: return "volume " + clip + Volume(volume);
    }
    return {};
}

std::vector<std::string> NullAudioLog::Lines() const {
    std::vector<std::string> out;
    for (auto& c : m_calls) out.push_back(c.ToString());
    return out;
}

std::vector<std::string> NullAudioLog::LinesOf(uint64_t sourceId) const {
    std::vector<std::string> out;
    for (auto& c : m_calls)
        if (c.sourceId == sourceId) out.push_back(c.ToString());
    return out;
}

VoiceId NullAudioBackend::Play(const VoiceRequest& r) {
    AudioCall c;
    c.kind = AudioCall::Kind::Play;
    c.clip = r.clip ? r.clip->name() : std::string();
    c.sourceId = r.sourceId;
    c.sourceName = r.sourceName;
    c.voice = Audio::NewVoiceId();
    c.loop = r.loop;
    c.oneShot = r.oneShot;
    c.volume = r.volume;
    m_voices[c.voice] = c;
    m_log.m_calls.push_back(c);
    m_log.m_playing = m_voices.size();
    return c.voice;
}

void NullAudioBackend::Record(AudioCall::Kind kind, VoiceId voice, float volume) {
    auto it = m_voices.find(voice);
    // Voice 0 and voices already ended are not in the map, so calls on them leave no entry.
    if (it == m_voices.end()) return;
    AudioCall c = it->second;
    c.kind = kind;
    c.volume = volume;
    m_log.m_calls.push_back(std::move(c));
}

void NullAudioBackend::Stop(VoiceId v) {
    auto it = m_voices.find(v);
    if (it == m_voices.end()) return;
    // Has to come before the erase, as Record looks the voice up again.
    Record(AudioCall::Kind::Stop, v, it->second.volume);
    m_voices.erase(v);
    m_log.m_playing = m_voices.size();
}

void NullAudioBackend::Pause(VoiceId v) {
    if (auto it = m_voices.find(v); it != m_voices.end()) Record(AudioCall::Kind::Pause, v, it->second.volume);
}

void NullAudioBackend::Resume(VoiceId v) {
    if (auto it = m_voices.find(v); it != m_voices.end()) Record(AudioCall::Kind::Resume, v, it->second.volume);
}

void NullAudioBackend::SetVolume(VoiceId v, float volume) {
    auto it = m_voices.find(v);
    if (it == m_voices.end()) return;
    // Updates the stored record as well, so a later pause or stop entry carries the current
    // volume.
    it->second.volume = volume;
    Record(AudioCall::Kind::Volume, v, volume);
}

// Adds no log entry: a sound that ran out only lowers the playing count.
void NullAudioBackend::Release(VoiceId v) {
    m_voices.erase(v);
    m_log.m_playing = m_voices.size();
}

}  // namespace engine
