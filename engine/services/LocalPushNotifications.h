// Local stand-in for the push-notification SDK: records the calls, keeps the observers, and fires
// permission and subscription changes when a test or tool asks.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/services/PushNotifications.h"

namespace engine {

class LocalPushNotifications : public PushNotificationsPlatform {
public:
    LocalPushNotifications();

    void Initialize(const std::string& appId) override;
    void AddPermissionObserver(PermissionObserver observer) override;
    void AddSubscriptionObserver(SubscriptionObserver observer) override;
    void ClearAllNotifications() override;

    // "Initialize <app id>", "AddPermissionObserver", "AddSubscriptionObserver",
    // "ClearAllNotifications", in order. Safe from any thread.
    std::vector<std::string> Calls() const;

    // Delivers a change to every observer on the calling thread (the SDK's own, as a test
    // chooses), with the previous state as the service last reported it.
    void FirePermissionChange(bool granted);
    void FireSubscriptionChange(const PushSubscription& current);

    // A new run: no calls, no observers, permission not granted, not subscribed.
    void Reset();

private:
    void Record(std::string call);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::vector<PermissionObserver> m_permission;
    std::vector<SubscriptionObserver> m_subscription;
    bool m_granted = false;
    PushSubscription m_current;
};

}  // namespace engine
