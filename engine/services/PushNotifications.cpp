// Which push-notification SDK answers: the installed one, else the local stand-in.
#include "engine/services/PushNotifications.h"

#include <utility>

#include "engine/services/LocalPushNotifications.h"

namespace engine {
namespace {
std::shared_ptr<PushNotificationsPlatform>& Installed() {
    static std::shared_ptr<PushNotificationsPlatform> platform;
    return platform;
}
}  // namespace

PushNotificationsPlatform& PushNotifications::Current() {
    if (PushNotificationsPlatform* p = Installed().get()) return *p;
    return Local();
}

void PushNotifications::Install(std::shared_ptr<PushNotificationsPlatform> platform) {
    Installed() = std::move(platform);
}

LocalPushNotifications& PushNotifications::Local() {
    // Built on first use, which is also when it registers its reset handler.
    static LocalPushNotifications local;
    return local;
}

}  // namespace engine
