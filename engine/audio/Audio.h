// The audio back end in use (SDL2_mixer or the recording null one) and the interface both fill.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

// One sound playing: a clip on a voice. Ids are never reused; 0 is no voice.
using VoiceId = uint64_t;

struct VoiceRequest {
    const AudioClip* clip = nullptr;
    bool loop = false;
    float volume = 1;  // effective: source volume, mute and one-shot scale applied
    bool oneShot = false;
    uint64_t sourceId = 0;  // the instance id of the asking source
    std::string sourceName;  // its object's name, for the record
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual VoiceId Play(const VoiceRequest& request) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // The voice has run to its end: free it. Not a stop the game asked for.
    virtual void Release(VoiceId voice) = 0;
};

// A call the null back end received.
struct AudioCall {
    enum class Kind { Play, Stop, Pause, Resume, Volume };
    Kind kind = Kind::Play;
    std::string clip;
    uint64_t sourceId = 0;
    std::string sourceName;
    VoiceId voice = 0;
    bool loop = false;
    bool oneShot = false;
    float volume = 1;

    // "play Button", "play MainBg loop", "play Hint once" (a one-shot), "play Step 0.50" (a
    // volume other than 1), "stop Step", "pause MainBg", "resume MainBg", "volume MainBg 0.50".
    std::string ToString() const;
};

// What the null back end was asked to do, in order.
class NullAudioLog {
public:
    const std::vector<AudioCall>& calls() const { return m_calls; }
    std::vector<std::string> Lines() const;
    // The calls of one source.
    std::vector<std::string> LinesOf(uint64_t sourceId) const;
    // Voices started and not yet stopped or run out.
    size_t playingCount() const { return m_playing; }
    void Clear() { m_calls.clear(); }

private:
    friend class NullAudioBackend;
    std::vector<AudioCall> m_calls;
    size_t m_playing = 0;
};

class Audio {
public:
    enum class Mode { Null, Sdl };

    // Opens the back end. Sdl falls back to Null, with a warning, when there is no audio device;
    // returns whether the asked mode came up. Without Init the null back end runs.
    static bool Init(Mode mode);
    // Stops every voice and closes the device; the null back end runs afterwards.
    static void Shutdown();
    static Mode mode();
    static AudioBackend& backend();
    // The record of the null back end; cleared on Player::Reset.
    static NullAudioLog& NullLog();
    // For back ends: a fresh voice id, unique across back ends, so a source still holding a
    // voice of a closed back end never touches a voice of the new one.
    static VoiceId NewVoiceId();
};

}  // namespace engine
