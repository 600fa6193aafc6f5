// The local push-notification stand-in.
#include "engine/services/LocalPushNotifications.h"

#include <utility>

#include "engine/loop/Player.h"

namespace engine {

// Records SDK calls and holds the observers until a Fire method sends them a change together with
// the state before it. Calls, observers and last state share m_mutex. The reset handler registered
// here empties them all, so observers have to be added again for a new run.
LocalPushNotifications::LocalPushNotifications() {
    Player::AddResetHandler([this] { Reset(); });
}

void LocalPushNotifications::Record(std::string call) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

std::vector<std::string> LocalPushNotifications::Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

void LocalPushNotifications::Initialize(const std::string& appId) { Record("Initialize " + appId); }

void LocalPushNotifications::AddPermissionObserver(PermissionObserver observer) {
    // Record locks and releases m_mutex itself, so it has to come before the lock here. An empty
    // observer is recorded as a call but not kept.
    Record("AddPermissionObserver");
    std::lock_guard lock(m_mutex);
    if (observer) m_permission.push_back(std::move(observer));
}

void LocalPushNotifications::AddSubscriptionObserver(SubscriptionObserver observer) {
    Record("AddSubscriptionObserver");
    std::lock_guard lock(m_mutex);
    if (observer) m_subscription.push_back(std::move(observer));
}

void LocalPushNotifications::ClearAllNotifications() { Record("ClearAllNotifications"); }

// Sends the change even when the value stays the same: firing true twice after a reset delivers
// (true, false), then (true, true). An observer added during delivery waits for the next change.
void LocalPushNotifications::FirePermissionChange(bool granted) {
    std::vector<PermissionObserver> observers;
    bool previous;
    {
        std::lock_guard lock(m_mutex);
        observers = m_permission;
        previous = m_granted;
        m_granted = granted;
    }
    // Outside the lock: an observer may call back into the SDK.
    for (const auto& o : observers) o(granted, previous);
}

void LocalPushNotifications::FireSubscriptionChange(const PushSubscription& current) {
    std::vector<SubscriptionObserver> observers;
    PushSubscription previous;
    {
        std::lock_guard lock(m_mutex);
        observers = m_subscription;
        previous = m_current;
        m_current = current;
    }
    for (const auto& o : observers) o(current, previous);
}

void LocalPushNotifications::Reset() {
    std::lock_guard lock(m_mutex);
    m_calls.clear();
    m_permission.clear();
    m_subscription.clear();
    m_granted = false;
    m_current = {};
}

}  // namespace engine
