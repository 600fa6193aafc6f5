// Push notifications, over whichever SDK engine::PushNotifications has installed.
#include "_Scripts/_Global/NotificationManager.h"

#include <functional>
#include <utility>

#include "_Scripts/_Global/Define.h"
#include "engine/loop/MainThread.h"

using namespace engine;

namespace {
void OnMainThread(std::function<void()> work) {
    if (MainThread::IsCurrent()) work();
    else MainThread::Post(std::move(work));
}
}  // namespace

void NotificationManager::Start() {
    PushNotificationsPlatform& push = PushNotifications::Current();
    push.Initialize(Define::PushServiceID());
    // The SDK may report from its own thread; the handlers run on the main thread, and not at all
    // once this manager is gone.
    Ref<NotificationManager> self(this);
    push.AddPermissionObserver([self](bool current, bool previous) {
        OnMainThread([self, current, previous] {
            if (NotificationManager* m = self.get()) m->Default_NotificationPermissionChanged(current, previous);
        });
    });
    push.AddSubscriptionObserver([self](const PushSubscription& current, const PushSubscription& previous) {
        OnMainThread([self, current, previous] {
            if (NotificationManager* m = self.get()) m->Default_PushSubscriptionStateChanged(current, previous);
        });
    });
    push.ClearAllNotifications();
}
