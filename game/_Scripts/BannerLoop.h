// The title's in-house promotion banner: a button showing one of the hub's promotion pictures,
// whose tap opens that picture's link; every 600 s it fades to another picture drawn at random.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/loop/Routine.h"

class BannerLoop : public engine::Behaviour {
public:
    // The link a tap opens; the first frame replaces it with the starting picture's link.
    std::string m_url = "https://games.example.com/get/quillvane-more";

    static constexpr double kChangeSeconds = 600;
    static constexpr double kFadeSeconds = 0.2;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    engine::Routine BannerStart();

private:
    void OnTap();
    void FadeOutDone();
};
