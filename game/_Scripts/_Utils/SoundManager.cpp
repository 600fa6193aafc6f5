// Music and effects.
#include "_Scripts/_Utils/SoundManager.h"

#include "_Scripts/_Global/GameData.h"

using namespace engine;

void SoundManager::PlayFx(const std::string& clipName) { PlayOn(m_fxSound.get(), clipName); }

void SoundManager::PlayFx2(const std::string& clipName) { PlayOn(m_fxSound2.get(), clipName); }

void SoundManager::PlayOn(AudioSource* channel, const std::string& clipName) {
    if (!GameData::Instance()->IsEffect()) return;
    if (!channel) return;
    for (const auto& ref : m_fxAudioClips) {
        AudioClip* clip = ref.get();
        if (!clip || clip->name() != clipName) continue;
        channel->SetClip(ref);
        channel->Play();
    }
}
