// Audio sources against the recording null back end: what each use asks of the back end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::WorldTest;
using Lines = std::vector<std::string>;

namespace {

// At 1000 samples per second each sample is one millisecond, so 0.5 s is 500 zero samples and the
// lengths come out exact.
std::unique_ptr<AudioClip> Silence(const std::string& name, float seconds) {
    const int rate = 1000;
    return std::make_unique<AudioClip>(name, rate, 1, std::vector<int16_t>(static_cast<size_t>(seconds * rate)));
}

class AudioSourceTest : public WorldTest {
protected:
    // Owned by the fixture while the sources are given bare pointers, so the clips must last as
    // long as any source that plays them.
    std::unique_ptr<AudioClip> music = Silence("MainBg", 2.0f);
    std::unique_ptr<AudioClip> click = Silence("Button", 0.5f);

    void SetUp() override {
        WorldTest::SetUp();
        // Selects the recorder in place of a sound device. Its log is shared between tests and is
        // therefore cleared.
        Audio::Init(Audio::Mode::Null);
        Audio::NullLog().Clear();
    }
    AudioSource* Source(AudioClip* clip, bool playOnAwake = false, bool enabled = true) {
        GameObject* go = GameObject::Create("Speaker");
        go->SetActive(false);  // so the settings below are in place before enabling
        auto* s = go->AddComponent<AudioSource>();
        s->SetPlayOnAwake(playOnAwake);
        s->SetClip(clip);
        s->SetEnabled(enabled);
        // Activation enables the component with its settings in place, so play on awake starts
        // here, and a source set to disabled stays silent.
        go->SetActive(true);
        return s;
    }
    Lines Log() const { return Audio::NullLog().Lines(); }
};

TEST_F(AudioSourceTest, EachUseAsksTheBackEndForExactlyTheseCalls) {
    // One scenario: how to build the source, what to do with it, and the exact lines the back end
    // should receive.
    struct Case {
        const char* name;
        bool playOnAwake;
        bool enabled;
        std::function<void(AudioSource&)> act;
        Lines expected;
    };
    // Calls that change nothing leave no line, such as a second Pause or Stop. A muted source has
    // an effective volume of 0, so setting 0.3 while muted sends nothing. Full volume is not
    // printed; other volumes get two decimals.
    const Case cases[] = {
        {"play", false, true, [](AudioSource& s) { s.Play(); }, {"play MainBg"}},
        {"loop", false, true, [](AudioSource& s) { s.SetLoop(true); s.Play(); }, {"play MainBg loop"}},
        {"play again restarts", false, true, [](AudioSource& s) { s.Play(); s.Play(); },
         {"play MainBg", "stop MainBg", "play MainBg"}},
        {"mute and unmute", false, true,
         [](AudioSource& s) { s.SetVolume(0.5f); s.Play(); s.SetMute(true); s.SetMute(false); },
         {"play MainBg 0.50", "volume MainBg 0.00", "volume MainBg 0.50"}},
        {"muted from the start", false, true, [](AudioSource& s) { s.SetMute(true); s.Play(); s.SetVolume(0.3f); },
         {"play MainBg 0.00"}},
        {"pause and unpause", false, true, [](AudioSource& s) { s.Play(); s.Pause(); s.Pause(); s.UnPause(); },
         {"play MainBg", "pause MainBg", "resume MainBg"}},
        {"stop", false, true, [](AudioSource& s) { s.Play(); s.Stop(); s.Stop(); }, {"play MainBg", "stop MainBg"}},
        {"stop idle", false, true, [](AudioSource& s) { s.Stop(); s.Pause(); s.UnPause(); }, {}},
        {"play on awake", true, true, [](AudioSource&) {}, {"play MainBg"}},
        {"play on awake when enabled later", true, false, [](AudioSource& s) { s.SetEnabled(true); },
         {"play MainBg"}},
        {"disabled source is silent", false, false, [](AudioSource& s) { s.Play(); s.PlayOneShot(s.clip()); }, {}},
        {"disabling stops", true, true, [](AudioSource& s) { s.SetEnabled(false); }, {"play MainBg", "stop MainBg"}},
        {"deactivating stops", true, true, [](AudioSource& s) { s.gameObject()->SetActive(false); },
         {"play MainBg", "stop MainBg"}},
        {"clip changed while playing", true, true, [](AudioSource& s) { s.SetClip(nullptr); s.Play(); },
         {"play MainBg", "stop MainBg"}},
        {"destroyed while playing", true, true,
         [](AudioSource& s) { DestroyImmediate(s.gameObject()); }, {"play MainBg", "stop MainBg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the source is built, because play on awake already logs while Source
        // runs.
        Audio::NullLog().Clear();
        AudioSource* s = Source(music.get(), c.playOnAwake, c.enabled);
        // Some cases destroy the object. The Ref then reads as empty, and the cleanup below skips
        // it.
        Ref<GameObject> go(s->gameObject());
        c.act(*s);
        // Checked before the cleanup, since destroying a source that still plays would add a stop
        // line.
        EXPECT_EQ(Log(), c.expected);
        if (go) DestroyImmediate(go.get());
    }
    // No voice may be left behind after any of the scenarios.
    EXPECT_EQ(Audio::NullLog().playingCount(), 0u);
}

TEST_F(AudioSourceTest, DeferredDestroyStopsAtTheEndOfTheFrame) {
    AudioSource* s = Source(music.get(), true);
    // Taken now because the source is gone after the frame, while its lines can still be looked up
    // by id.
    uint64_t id = s->GetInstanceID();
    Destroy(s->gameObject());
    EXPECT_EQ(Audio::NullLog().LinesOf(id), (Lines{"play MainBg"}));
    world->Frames(1);
    EXPECT_EQ(Audio::NullLog().LinesOf(id), (Lines{"play MainBg", "stop MainBg"}));
    // The record keeps its own name for the source, readable after the object has been destroyed.
    EXPECT_EQ(Audio::NullLog().calls().back().sourceName, "Speaker");
}

TEST_F(AudioSourceTest, ClipRunsOutOnUnscaledTimeUnlessLooping) {
    AudioSource* once = Source(click.get());
    AudioSource* looped = Source(click.get());
    looped->SetLoop(true);
    once->Play();
    looped->Play();
    Time::SetTimeScale(0);  // a paused game still hears its sounds end
    // 15 frames of 1/60 s are 0.25 s, half of the 0.5 s clip.
    world->Frames(15);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.25f, 1e-3);
    world->Frames(18);  // 0.55 s
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->time(), 0);
    EXPECT_TRUE(looped->isPlaying());
    // 0.55 s into a 0.5 s loop is 0.05 s of the second pass.
    EXPECT_NEAR(looped->time(), 0.05f, 1e-3);
    // Running out is not a stop the game asked for; the voice is just freed.
    EXPECT_EQ(Audio::NullLog().LinesOf(once->GetInstanceID()), (Lines{"play Button"}));
    EXPECT_EQ(Audio::NullLog().playingCount(), 1u);

    // Loop turned off: the current pass plays to its end.
    looped->SetLoop(false);
    // From 0.05 s, 24 frames reach 0.45 s, still inside the clip. Six more would reach 0.55 s, so
    // the source ends in between.
    world->Frames(24);
    EXPECT_TRUE(looped->isPlaying());
    world->Frames(6);
    EXPECT_FALSE(looped->isPlaying());

    // Paused time does not count.
    once->Play();
    once->Pause();
    // One second is twice the clip's length, so it would have run out had the pause been counted.
    world->Frames(60);
    EXPECT_FALSE(once->isPlaying());
    once->UnPause();
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0, 1e-3);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndStopWithIt) {
    AudioSource* s = Source(music.get());
    s->SetVolume(0.8f);
    s->Play();
    s->PlayOneShot(click.get(), 0.5f);
    ASSERT_EQ(Audio::NullLog().calls().size(), 2u);
    // The one-shot's scale multiplies the source's volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(Audio::NullLog().calls()[1].volume, 0.4f);
    EXPECT_EQ(s->clip(), music.get());
    s->Play();  // restarting the clip leaves the one-shot alone
    // Stop ends the clip first and then the one-shot, and the expected lines fix that order.
    s->Stop();
    EXPECT_EQ(Log(), (Lines{"play MainBg 0.80", "play Button once 0.40", "stop MainBg", "play MainBg 0.80",
                            "stop MainBg", "stop Button"}));

    // A one-shot alone keeps the source playing until it runs out.
    s->PlayOneShot(click.get());
    EXPECT_TRUE(s->isPlaying());
    // 31 frames are about 0.517 s, just past the clip's 0.5 s.
    world->Frames(31);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedAndFadesReachThePlayingVoice) {
    AudioSource* s = Source(music.get());
    // Volume is held between 0 and 1, and a value inside the range passes through unchanged.
    const std::pair<float, float> cases[] = {{2.0f, 1.0f}, {-1.0f, 0.0f}, {0.67f, 0.67f}};
    for (auto [in, out] : cases) {
        s->SetVolume(in);
        EXPECT_FLOAT_EQ(s->volume(), out);
    }
    s->Play();
    // The change must reach the voice already playing, as a volume line and not as a restart.
    s->SetVolume(0.25f);
    EXPECT_EQ(Log().back(), "volume MainBg 0.25");
}

TEST_F(AudioSourceTest, SdlBackEndOpensOnTheDummyDriverAndFallsBackWithoutADevice) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may invalidate the pointer. The pointer itself is used later
    // just to tell whether the variable was set.
    std::string saved = was ? was : "";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL always has its dummy driver, so the real back end runs here, without a sound card.
    EXPECT_TRUE(Audio::Init(Audio::Mode::Sdl));
    // Init can succeed and still leave the null mode selected; the device calls are then skipped.
    if (Audio::mode() == Audio::Mode::Sdl) {
        AudioSource* s = Source(click.get());
        s->Play();
        s->PlayOneShot(music.get());
        EXPECT_TRUE(s->isPlaying());
        world->Frames(2);
        s->Pause();
        s->UnPause();
        s->Stop();
        EXPECT_TRUE(Audio::NullLog().calls().empty());  // the real device got them
        // Shutdown returns to the null back end, so the mode check below holds whether or not this
        // block ran.
        Audio::Shutdown();
    }
    EXPECT_EQ(Audio::mode(), Audio::Mode::Null);

    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // With an unknown driver Init reports failure and logs a warning, but the recorder takes over,
    // so sources keep working and their calls are recorded.
    EXPECT_FALSE(Audio::Init(Audio::Mode::Sdl));
    EXPECT_EQ(Audio::mode(), Audio::Mode::Null);
    EXPECT_TRUE(world->log().Contains(LogLevel::Warning, "sound is off"));
    AudioSource* s = Source(click.get());
    s->Play();
    EXPECT_EQ(Log(), (Lines{"play Button"}));

    // Restores the variable, or removes it if it was not set before, so later tests see the
    // environment they started with.
    if (was) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
