// Starts the push-notification service at the first frame.
#pragma once

#include <string>

#include "Quillvane/QVSingleton.h"

class NotificationManager : public QVSingleton<NotificationManager> {
public:
    // First frame: the service starts with the game's app id, its two change handlers are
    // subscribed and the notifications it has shown are cleared. The local stand-in accepts all
    // of this and never delivers anything until the online-services build installs the real one.
    void Start() override;
    void Default_NotificationPermissionChanged(bool /*current*/, bool /*previous*/) {}
    void Default_PushSubscriptionStateChanged(const std::string& /*current*/, const std::string& /*previous*/) {}
    void SendLocalNotification() {}

    // The app id the service was started with ("" before the first frame).
    const std::string& startedWith() const { return m_appId; }

private:
    std::string m_appId;
};
