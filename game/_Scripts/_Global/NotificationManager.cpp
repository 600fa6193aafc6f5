// Push notifications.
#include "_Scripts/_Global/NotificationManager.h"

#include "_Scripts/_Global/Define.h"

void NotificationManager::Start() {
    // The stand-in service keeps no subscriptions and has shown nothing to clear.
    m_appId = Define::PushServiceID();
}
