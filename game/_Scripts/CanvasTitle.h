// The title screen: the title image in the device's language, free fish for a rewarded video and
// the link to the maker's other games.
#pragma once

#include "engine/core/GameObject.h"

class CanvasTitle : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> m_titleEn;
    engine::Ref<engine::GameObject> m_titleKr;
    engine::Ref<engine::GameObject> m_titleJp;
    engine::Ref<engine::GameObject> m_titleCn1;
    engine::Ref<engine::GameObject> m_titleCn2;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Bound to the title's free-fish button: two hints for a watched video.
    void GetFreeFish();
    void OnClickMoreGames();

private:
    static void OnFreeFishVideo(bool rewarded);
};
