// Starts the push-notification service at the first frame.
#pragma once

#include "Quillvane/QVSingleton.h"
#include "engine/services/PushNotifications.h"

class NotificationManager : public QVSingleton<NotificationManager> {
public:
    // First frame: the service starts with the game's app id, the two change handlers are
    // subscribed and the notifications it has shown are cleared.
    void Start() override;
    // The service's change handlers; the game has nothing to do on either.
    void Default_NotificationPermissionChanged(bool /*current*/, bool /*previous*/) {}
    void Default_PushSubscriptionStateChanged(const engine::PushSubscription& /*current*/,
                                              const engine::PushSubscription& /*previous*/) {}
    void SendLocalNotification() {}
};
