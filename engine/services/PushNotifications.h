// The push-notification SDK as the game calls it (its default instance), with the installed SDK;
// the local stand-in answers until another is installed.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct PushSubscription {
    std::string id;     // "" until the service has registered the device
    std::string token;
    bool optedIn = false;
    bool operator==(const PushSubscription&) const = default;
};

class PushNotificationsPlatform {
public:
    using PermissionObserver = std::function<void(bool current, bool previous)>;
    using SubscriptionObserver = std::function<void(const PushSubscription& current, const PushSubscription& previous)>;

    virtual ~PushNotificationsPlatform() = default;
    virtual void Initialize(const std::string& appId) = 0;
    // Observers run where the SDK delivers the change.
    virtual void AddPermissionObserver(PermissionObserver observer) = 0;
    virtual void AddSubscriptionObserver(SubscriptionObserver observer) = 0;
    // Removes the notifications the SDK has shown.
    virtual void ClearAllNotifications() = 0;
};

class LocalPushNotifications;

class PushNotifications {
public:
    static PushNotificationsPlatform& Current();
    // nullptr goes back to the local stand-in.
    static void Install(std::shared_ptr<PushNotificationsPlatform> platform);
    static LocalPushNotifications& Local();
};

}  // namespace engine
