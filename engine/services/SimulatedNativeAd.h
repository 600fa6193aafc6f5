// The simulated network's native ads and their loader.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/services/SimulatedAdNetwork.h"

namespace engine {

// Holds a native ad's parts, the objects bound to them and counters for destroys, late accesses
// and clicks, next to the loader that requests such ads from the network. A loader passes itself
// and the request to the network. Both types hand out shared or weak pointers to themselves, so
// they must be owned by a shared_ptr. The counters are atomic, but the list of registered objects
// has no lock, so registering, destroying and reading it must not overlap across threads.
class SimulatedNativeAd final : public NativeAd, public std::enable_shared_from_this<SimulatedNativeAd> {
public:
    explicit SimulatedNativeAd(NativeAdParts parts) : m_parts(std::move(parts)) {}

    std::vector<Texture*> GetImageTextures() const override;
    Texture* GetIconTexture() const override;
    Texture* GetAdChoicesLogoTexture() const override;
    std::string GetHeadlineText() const override;
    std::string GetBodyText() const override;
    std::string GetCallToActionText() const override;
    bool RegisterImageGameObjects(const std::vector<GameObject*>& objects) override;
    bool RegisterIconImageGameObject(GameObject* object) override;
    bool RegisterAdChoicesLogoGameObject(GameObject* object) override;
    bool RegisterHeadlineTextGameObject(GameObject* object) override;
    bool RegisterBodyTextGameObject(GameObject* object) override;
    // A button on the object takes the ad's clicks.
    bool RegisterCallToActionGameObject(GameObject* object) override;
    void Destroy() override;

    // What a test can look at.
    int destroyCount() const { return m_destroyed.load(); }
    int accessesAfterDestroy() const { return m_lateAccess.load(); }
    int clicks() const { return m_clicks.load(); }
    // The objects registered so far, by part ("image", "icon", "adChoices", "headline", "body",
    // "callToAction").
    std::vector<std::pair<std::string, Ref<GameObject>>> registered() const { return m_registered; }

private:
    void Touch() const;
    bool Register(const char* part, GameObject* object);

    // The textures are raw pointers that this class does not delete, so they must stay valid while
    // callers use them.
    NativeAdParts m_parts;
    std::vector<std::pair<std::string, Ref<GameObject>>> m_registered;
    // A count, not a flag, so a repeated Destroy shows: two calls give 2. Above zero, accesses
    // count as late and clicks are ignored.
    std::atomic<int> m_destroyed{0};
    // Mutable because the const getters raise it through Touch.
    mutable std::atomic<int> m_lateAccess{0};
    std::atomic<int> m_clicks{0};
};

class SimulatedNativeLoader final : public NativeAdLoader, public std::enable_shared_from_this<SimulatedNativeLoader> {
public:
    SimulatedNativeLoader(SimulatedAdNetwork& network, std::string unit) : m_network(network), m_unit(std::move(unit)) {}
    void LoadAd(const AdRequest& request) override;
    const std::string& unit() const { return m_unit; }

private:
    // A plain reference, so the network must outlive its loaders.
    SimulatedAdNetwork& m_network;
    std::string m_unit;
};

}  // namespace engine
