// The kit's picture loader: a picture by URL on this object's UI image or 2D sprite, kept in a file
// cache in the data folder, a spinning indicator meanwhile, a limit on loads at once, and a
// callback when a load ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/loop/Routine.h"
#include "engine/render/Texture.h"

class QVPicture : public engine::Behaviour {
public:
    enum class ImageType { UIImage = 0, Sprite2D = 1 };
    enum class IndicatorType { Rotate = 0 };

    engine::Ref<engine::GameObject> indicator;
    IndicatorType indicatorType = IndicatorType::Rotate;
    // Loads in progress over every component.
    static inline int32_t loadingCount = 0;
    int32_t maxLoading = 8;
    bool isLoading = false;

    // At creation: 5 loads at once on a device with less than 900 MB of memory, else 8.
    void Awake() override;
    // A load asked for while the object was inactive starts now.
    void OnEnable() override;
    // A load in progress is given up.
    void OnDisable() override;
    void OnDestroy() override;

    // Shows the picture at `url`; nothing for an empty URL. A load already running is given up first.
    void SetPicture(ImageType type, const std::string& url, std::function<void()> callback = {});
    void SetPictureWithSprite(ImageType type, engine::Sprite* sprite);
    void CancelLoad();

    // The cache file for a URL: its last path part, cut at the first "?"; none for a name that
    // could not be a plain file of the data folder ("", ".", "..", a NUL).
    static std::string CacheFileName(const std::string& url);
    // Waits for the download threads (tests, exit).
    static void JoinDownloads();

    // A download's result, handed from its worker thread.
    struct Pending;

private:
    engine::Routine Load(ImageType type, std::string url);
    void StartIndicator();
    void RemoveIndicator();
    void Finish();

    std::function<void()> _callback;
    std::function<void()> _loadFunction;
    std::shared_ptr<Pending> m_pending;  // the running load's download
    uint64_t m_loadId = 0;
    int m_pictureCount = 0;
};
