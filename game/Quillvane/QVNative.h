// What the game asks of the Android system directly: OS version, locale country, sharing, an
// e-mail chooser, installed-app and low-memory tests. Off Android the desktop equivalents answer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Quillvane/QVSingleton.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/services/AndroidBridge.h"

class QVNative : public QVSingleton<QVNative> {
public:
    static constexpr int32_t kLowMemoryMB = 900;
    static constexpr const char* kFacebookPackage = "com.facebook.katana";

    // The running activity, taken at creation on Android (null elsewhere).
    engine::AndroidJavaObject activity;

    void Awake() override;

    std::string OSVersion() const;
    // The default locale's country code as the system gives it ("" when it has none); callers
    // upper-case it before comparing.
    std::string UserLocaleCountryCode() const;

    // A width x height picture of what the camera shows: the drawn frame's part inside the
    // camera's viewport, resampled (the engine draws every camera into one frame; there is no
    // off-screen target per camera). Transparent when nothing is drawn (no renderer). Throws
    // std::invalid_argument for a size outside 1..16384.
    std::unique_ptr<engine::Texture> Capture(engine::Camera* camera, int32_t width, int32_t height);

    // The system chooser for a plain text; the text is also the chooser's title.
    void ShareTextNative(const std::string& text);
    // The file at `path` with `text`, through the native share plug-in.
    void ShareImageNative(const std::string& text, const std::string& path);
    // The chooser of e-mail apps with the mail filled in.
    void PopEmailWindow(const std::string& subject, const std::string& body, const std::string& recipient);

    // Local notifications are not used: both accept anything and do nothing.
    void scheduleLocalNotification(const std::string& message, int32_t interval, int32_t tag);
    void cancelLocalNotification(int32_t tag);

    // Whole package names are compared; false off Android, where no such app is installed.
    static bool IsFacebookAppInstalled();
    static bool IsLowMemory();
    static bool IsLowMemory(int32_t systemMemoryMB);  // below 900 MB is low

private:
    static bool OnAndroid();
};
