// Music and effects.
#include "_Scripts/_Utils/SoundManager.h"

#include "_Scripts/_Global/GameData.h"

using namespace engine;

// Plays music and effects by clip name, with the switches in GameData checked before a sound
// starts. Start and SetSoundSetting carry those switches over to the sources, while the play, stop
// and fade calls return early when their switch is off. Music has one source and one fade tween at
// a time; both effect channels share PlayOn.
void SoundManager::Start() {
    GameData* data = GameData::Instance();
    if (!data->IsSound())
        if (AudioSource* bg = m_bgSound.get()) bg->SetEnabled(false);
    if (!data->IsEffect())
        for (AudioSource* fx : {m_fxSound.get(), m_fxSound2.get()})
            if (fx) fx->SetEnabled(false);
}

// A fade can still be running when the object goes, so it is ended here.
void SoundManager::OnDestroy() {
    if (m_fade) m_fade->Kill();
}

void SoundManager::SetSoundSetting() {
    GameData* data = GameData::Instance();
    if (AudioSource* bg = m_bgSound.get()) {
        if (data->IsSound()) {
            bg->SetEnabled(true);
            // Switching music back on resumes the clip already set; before the first PlayBg there
            // may be none to start.
            if (bg->clip() && !bg->isPlaying()) bg->Play();
        } else {
            bg->SetEnabled(false);
        }
    }
    const bool effects = data->IsEffect();
    for (AudioSource* fx : {m_fxSound.get(), m_fxSound2.get()})
        if (fx) fx->SetEnabled(effects);
}

void SoundManager::PlayBg(const std::string& clipName) {
    if (!GameData::Instance()->IsSound()) return;
    AudioSource* bg = m_bgSound.get();
    if (!bg) return;
    for (const auto& ref : m_bgAudioClips) {
        AudioClip* clip = ref.get();
        if (!clip || clip->name() != clipName) continue;
        if (!bg->clip() || bg->clip()->name() != clipName) {
            bg->SetClip(ref);
            bg->Play();
        } else if (!bg->isPlaying()) {
            // The same tune goes on undisturbed; only a stopped one starts again.
            bg->Play();
        }
    }
}

void SoundManager::StopBg() {
    if (!GameData::Instance()->IsSound()) return;
    if (AudioSource* bg = m_bgSound.get()) bg->Stop();
}

void SoundManager::FadeOutBg() { FadeTo(0); }

void SoundManager::FadeInBg() { FadeTo(kFadeInVolume); }

void SoundManager::FadeTo(float volume) {
    if (!GameData::Instance()->IsSound()) return;
    AudioSource* bg = m_bgSound.get();
    if (!bg) return;
    // A new fade takes over from the one under way, from the volume it had reached.
    if (m_fade) m_fade->Kill();
    // The tween's callbacks hold a Ref, not the raw pointer, so once the source is gone they read
    // 0 and write nothing.
    Ref<AudioSource> source(bg);
    m_fade = tween::To([source] { return source ? source->volume() : 0.0f; },
                       [source](float v) {
                           if (AudioSource* s = source.get()) s->SetVolume(v);
                       },
                       volume, kFadeSeconds);
    m_fade->SetTarget(source.As<Object>());
}

void SoundManager::PlayFx(const std::string& clipName) { PlayOn(m_fxSound.get(), clipName); }

void SoundManager::PlayFx2(const std::string& clipName) { PlayOn(m_fxSound2.get(), clipName); }

void SoundManager::PlayOn(AudioSource* channel, const std::string& clipName) {
    if (!GameData::Instance()->IsEffect()) return;
    if (!channel) return;
    for (size_t i = 0; i < m_fxAudioClips.size(); ++i) {
        AudioClip* clip = m_fxAudioClips[i].get();
        if (!clip || clip->name() != clipName) continue;
        // The volume belongs to the channel, which clips share, so it is set anew before each
        // play. With two volumes listed, the clip at index 2 plays at 1.
        channel->SetVolume(i < m_fxVolumes.size() ? m_fxVolumes[i] : 1.0f);
        channel->SetClip(m_fxAudioClips[i]);
        channel->Play();
    }
}
