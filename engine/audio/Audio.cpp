// Choosing, opening and closing the audio back end.
#include "engine/audio/Audio.h"

#include "engine/audio/null/NullAudio.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/core/Log.h"
#include "engine/loop/Player.h"

namespace engine {
namespace {

struct AudioState {
    NullAudioLog log;
    std::unique_ptr<AudioBackend> backend;
    Audio::Mode mode = Audio::Mode::Null;
    VoiceId nextVoice = 1;
};

AudioState& S() {
    // Never destroyed: sources torn down with the scenes at exit still reach the back end.
    static AudioState& s = *new AudioState;
    if (!s.backend) s.backend = std::make_unique<NullAudioBackend>(s.log);
    return s;
}

// Registered at start-up rather than on first use, which could fall inside Player::Reset's own
// walk over its handlers.
const bool g_resetHooked = [] {
    Player::AddResetHandler([] { S().log.Clear(); });
    return true;
}();

}  // namespace

bool Audio::Init(Mode mode) {
    AudioState& s = S();
    s.backend.reset();
    s.mode = Mode::Null;
    if (mode == Mode::Sdl) {
        if (auto sdl = SdlAudioBackend::Open()) {
            s.backend = std::move(sdl);
            s.mode = Mode::Sdl;
            return true;
        }
    }
    s.backend = std::make_unique<NullAudioBackend>(s.log);
    return mode == Mode::Null;
}

void Audio::Shutdown() {
    AudioState& s = S();
    s.backend = std::make_unique<NullAudioBackend>(s.log);
    s.mode = Mode::Null;
}

Audio::Mode Audio::mode() { return S().mode; }
AudioBackend& Audio::backend() { return *S().backend; }
NullAudioLog& Audio::NullLog() { return S().log; }
VoiceId Audio::NewVoiceId() { return S().nextVoice++; }

}  // namespace engine
