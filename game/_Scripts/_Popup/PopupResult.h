// The level-cleared popup: fanfare, achievements, the occasional review prompt, the clear's
// analytics, and back to the list, replay, next level and a screenshot share.
#pragma once

#include <string>

#include "_Scripts/NativeAdCommon.h"
#include "_Scripts/_Global/GameTypes.h"
#include "_Scripts/_Popup/PopupClose.h"
#include "engine/loop/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class PopupResult : public PopupClose {
public:
    engine::Ref<engine::Button> m_btnBack;
    engine::Ref<engine::Button> m_btnReplay;
    engine::Ref<engine::Button> m_btnNext;
    engine::Ref<engine::Text> m_textLevel;  // "Level {0}", written by the play code
    engine::Ref<NativeAdCommon> m_native;  // the native-ad view inside the popup
    bool m_isProcessing = false;  // a screenshot share is under way

    // First frame: the whole level-clear sequence.
    void Start() override;
    void CheckAchievement();
    // Bound to the share button.
    void OnShare();
    engine::Routine ScreenShot();

    // The achievement a clear reports ("" for none): chapter 0-based, level 1-based.
    static std::string AchievementFor(GameMode mode, int chapter, int level);
    // The analytics action of a mode ("Normal Level", ...), shared with the fail popup.
    static std::string LevelAction(GameMode mode);
    // "Clear 2_0007" / "Fail 0042" style labels for the current level.
    static std::string LevelLabel(const std::string& verb);
    // The music of a mode's levels ("" for a value that is no mode).
    static std::string ModeMusic(GameMode mode);
    // The map of a level of the current mode by its 0-based file index.
    static std::string MapName(GameMode mode, int index);
    // The back button's steps, shared with the fail popup: back to the level list, where the
    // board is reset and `holder` disabled.
    static void BackToList(engine::GameObject* holder);

private:
    void OnBack();
    void OnReplay();
    void OnNext();
};
