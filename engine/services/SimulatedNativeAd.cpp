// The simulated native ads.
#include "engine/services/SimulatedNativeAd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace engine {

// Serves one native ad's stored parts and keeps a record of what the caller does with them. The
// getters and every registration first pass through Touch, which adds to the late-access count
// once Destroy has run; the call itself still goes ahead. Registrations share one list, which
// Destroy empties, while the parts stay readable. Loading is handed over to the network.
void SimulatedNativeAd::Touch() const {
    if (m_destroyed.load() > 0) ++m_lateAccess;
}

std::vector<Texture*> SimulatedNativeAd::GetImageTextures() const {
    Touch();
    return m_parts.images;
}
Texture* SimulatedNativeAd::GetIconTexture() const {
    Touch();
    return m_parts.icon;
}
Texture* SimulatedNativeAd::GetAdChoicesLogoTexture() const {
    Touch();
    return m_parts.adChoices;
}
std::string SimulatedNativeAd::GetHeadlineText() const {
    Touch();
    return m_parts.headline;
}
std::string SimulatedNativeAd::GetBodyText() const {
    Touch();
    return m_parts.body;
}
std::string SimulatedNativeAd::GetCallToActionText() const {
    Touch();
    return m_parts.callToAction;
}

// A null object is refused and leaves the list unchanged, but the call still counts as an access.
// Registering the same object twice adds two entries.
bool SimulatedNativeAd::Register(const char* part, GameObject* object) {
    Touch();
    if (!object) return false;
    m_registered.emplace_back(part, Ref<GameObject>(object));
    return true;
}

bool SimulatedNativeAd::RegisterImageGameObjects(const std::vector<GameObject*>& objects) {
    bool all = !objects.empty();
    // Register stands before && so that a null does not stop the rest: {a, null, b} stores a and b
    // and returns false.
    for (GameObject* o : objects) all = Register("image", o) && all;
    return all;
}
bool SimulatedNativeAd::RegisterIconImageGameObject(GameObject* object) { return Register("icon", object); }
bool SimulatedNativeAd::RegisterAdChoicesLogoGameObject(GameObject* object) { return Register("adChoices", object); }
bool SimulatedNativeAd::RegisterHeadlineTextGameObject(GameObject* object) { return Register("headline", object); }
bool SimulatedNativeAd::RegisterBodyTextGameObject(GameObject* object) { return Register("body", object); }

bool SimulatedNativeAd::RegisterCallToActionGameObject(GameObject* object) {
    if (!Register("callToAction", object)) return false;
    if (auto* button = object->GetComponent<Button>()) {
        // The button may outlive the ad, so its listener holds a weak reference; a shared one
        // would keep the ad alive as long as the listener.
        std::weak_ptr<SimulatedNativeAd> weak = weak_from_this();
        button->onClick.AddListener([weak] {
            auto ad = weak.lock();
            if (!ad || ad->m_destroyed.load() > 0) return;
            ++ad->m_clicks;
            Log::Info("Native ad clicked: " + ad->m_parts.headline);
        });
    }
    return true;
}

void SimulatedNativeAd::Destroy() {
    ++m_destroyed;
    m_registered.clear();
}

void SimulatedNativeLoader::LoadAd(const AdRequest& request) { m_network.StartNativeLoad(shared_from_this(), request); }

}  // namespace engine
