// The promotion popup.
#include "_Scripts/_Popup/PopupOrvane.h"

#include "_Scripts/ObjectController.h"
#include "engine/core/Application.h"

using namespace engine;

void PopupOrvane::OpenUrl(Image* image) {
    ObjectController* hub = ObjectController::Instance();
    if (!hub || !image || !image->sprite) return;
    // The last entry holding the picture decides.
    size_t found = hub->m_banners.size();
    for (size_t i = 0; i < hub->m_banners.size(); ++i)
        if (hub->m_banners[i] == image->sprite) found = i;
    // With no match, found still equals the banner count and is refused here. The second test
    // covers a link list shorter than the picture list: with 4 pictures and 3 links, the last
    // picture opens nothing.
    if (found >= hub->m_banners.size() || found >= hub->m_bannerUrlsAos.size()) return;
    const std::string& url = hub->m_bannerUrlsAos[found];
    if (!url.empty()) Application::OpenURL(url);
}
