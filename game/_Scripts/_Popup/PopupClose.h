// The base of the game's popups: a close that happens once, runs its callback first, plays the
// popup's "PopUp R" close animation when it has one and then disables the popup's holder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "_Scripts/_Popup/PopupNativeAd.h"

class PopupClose : public PopupNativeAd {
public:
    bool isClosing = false;              // from the start of a close until the holder is disabled
    std::function<void()> m_callback;    // runs once, when the close starts

    static constexpr const char* kCloseState = "Base Layer.PopUp R";

    void Close();
    void SetCallback(std::function<void()> callback) { m_callback = std::move(callback); }
    // Bound to the templates' buttons.
    void OnPlaySound(const std::string& clipName);
    void OnLogEventInHouse(const std::string& eventName);
    void OnLogEventPopup(const std::string& eventName);

    // While any popup is open, the board hears no swipes: the first to open takes the play
    // controller's touch, the last to go gives it back unless a level start has since taken
    // it over.
    void OnEnable() override;
    void OnDisable() override;

private:
    void CloseAnimationEnded();

    bool m_holdsTouch = false;
    // The open popups; ones destroyed without being disabled read as gone.
    static inline std::vector<engine::Ref<PopupClose>> s_open;
    static inline bool s_touchTaken = false;
    static inline uint64_t s_takenToken = 0;
};
