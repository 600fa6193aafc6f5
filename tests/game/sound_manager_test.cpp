// The sound manager of the game scene: music that is not restarted by its own name, fades, two
// effect channels, the player's switches, and the step kept below the fanfares.
#include "popup_fixture.h"

using namespace popup_test;

namespace {

// Drives the scene's own SoundManager and judges it in two ways: by the lines the null audio log
// holds for one source, and by that source's live clip, time, volume and enabled state. The
// pointer stays null until BuildSound runs, so each test calls it before touching the manager. A
// switch that must already be off at start-up is set in GameData before that call.
class Sound : public PopupWorld {
protected:
    SoundManager* sound = nullptr;
    void BuildSound() {
        Build();
        sound = scene.sound.get();
        ASSERT_EQ(SoundManager::Instance(), sound);
    }
    std::vector<std::string> Calls(const engine::Ref<engine::AudioSource>& s) const {
        return engine::Audio::NullLog().LinesOf(s->GetInstanceID());
    }
};

TEST_F(Sound, MusicOfTheSameNameGoesOnUntilStopped) {
    BuildSound();
    sound->PlayBg("MainBg");
    world->Seconds(0.5);
    sound->PlayBg("MainBg");
    world->Frames(1);
    // A single log line after two PlayBg calls shows that the second never reached the source.
    EXPECT_EQ(Calls(sound->m_bgSound), (std::vector<std::string>{"play MainBg loop 0.67"}));
    EXPECT_GT(sound->m_bgSound->time(), 0.4f);
    sound->StopBg();
    sound->PlayBg("MainBg");
    // Only the last line is compared, so whatever the stop itself logs does not matter.
    EXPECT_EQ(Calls(sound->m_bgSound).back(), "play MainBg loop 0.67");
    EXPECT_LT(sound->m_bgSound->time(), 0.1f);
    sound->PlayBg("NoSuchTune");
    EXPECT_EQ(sound->m_bgSound->clip()->name(), "MainBg");
}

TEST_F(Sound, ATuneStartedAfterAFadeOutStaysSilentUntilTheFadeIn) {
    BuildSound();
    sound->PlayBg("MainBg");
    sound->FadeOutBg();
    world->Seconds(1.05);
    EXPECT_FLOAT_EQ(sound->m_bgSound->volume(), 0);
    sound->PlayBg("TimeBg");
    EXPECT_EQ(sound->m_bgSound->clip()->name(), "TimeBg");
    EXPECT_TRUE(sound->m_bgSound->isPlaying());
    // The clip has changed and runs, but starting it must not put the volume back to 0.67.
    EXPECT_FLOAT_EQ(sound->m_bgSound->volume(), 0);
    sound->FadeInBg();
    world->Seconds(0.5);
    EXPECT_GT(sound->m_bgSound->volume(), 0.2f);
    EXPECT_LT(sound->m_bgSound->volume(), 0.67f);
    world->Seconds(0.55);
    EXPECT_FLOAT_EQ(sound->m_bgSound->volume(), 0.67f);
}

TEST_F(Sound, EachChannelRestartsItsOwnEffectOnly) {
    BuildSound();
    sound->PlayFx("Button");
    sound->PlayFx2("Switch1");
    world->Frames(2);
    sound->PlayFx("Button");
    // Two frames moved both channels on, so a time near zero here can only come from the restart.
    EXPECT_LT(sound->m_fxSound->time(), 0.01f);
    EXPECT_TRUE(sound->m_fxSound2->isPlaying());
    EXPECT_GT(sound->m_fxSound2->time(), 0.02f);
    EXPECT_EQ(sound->m_fxSound2->clip()->name(), "Switch1");
}

TEST_F(Sound, TheStepIsQuieterThanTheFanfaresOnTheSameChannel) {
    BuildSound();
    sound->PlayFx("Step");
    // Read before the next PlayFx, since all three effects share this source and its volume.
    const float step = sound->m_fxSound->volume();
    sound->PlayFx("WinFx");
    const float win = sound->m_fxSound->volume();
    sound->PlayFx("FailFx");
    const float fail = sound->m_fxSound->volume();
    // The limit is a ratio: a fanfare at 0.8 would allow a step of at most 0.4.
    EXPECT_LE(step, 0.5f * win);
    EXPECT_LE(step, 0.5f * fail);
}

TEST_F(Sound, EffectsOffSilenceBothChannelsFromTheFirstFrame) {
    GameData::Instance()->SetIsEffect(false);
    BuildSound();
    EXPECT_FALSE(sound->m_fxSound->enabled());
    EXPECT_FALSE(sound->m_fxSound2->enabled());
    EXPECT_TRUE(sound->m_bgSound->enabled());
    sound->PlayFx("Button");
    sound->PlayFx2("Switch1");
    EXPECT_TRUE(Calls(sound->m_fxSound).empty());
    EXPECT_TRUE(Calls(sound->m_fxSound2).empty());
}

TEST_F(Sound, MusicTurnedOffAndOnPlaysTheLastTuneAgain) {
    BuildSound();
    sound->PlayBg("DarkBg");
    GameData::Instance()->SetIsSound(false);
    sound->SetSoundSetting();
    EXPECT_FALSE(sound->m_bgSound->enabled());
    EXPECT_FALSE(sound->m_bgSound->isPlaying());
    sound->PlayBg("MainBg");  // ignored while off
    GameData::Instance()->SetIsSound(true);
    sound->SetSoundSetting();
    EXPECT_TRUE(sound->m_bgSound->isPlaying());
    // The MainBg request made while off must not replace the remembered tune.
    EXPECT_EQ(sound->m_bgSound->clip()->name(), "DarkBg");
    EXPECT_LT(sound->m_bgSound->time(), 0.01f);
}

}  // namespace
