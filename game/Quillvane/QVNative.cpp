// The Android bridge of the kit.
#include "Quillvane/QVNative.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/render/Renderer.h"
#include "engine/services/Share.h"

using engine::AndroidJavaClass;
using engine::AndroidJavaObject;

// Decides, for each method that would touch Java, between the Android route and the engine or
// POSIX one. On Android the methods drive Java classes by name. Awake stores the activity from
// which ShareTextNative and PopEmailWindow start their choosers, so there it has to run before
// either of them; the remaining Java calls look up what they need themselves.
bool QVNative::OnAndroid() { return engine::Application::platform() == engine::RuntimePlatform::Android; }

void QVNative::Awake() {
    QVSingleton<QVNative>::Awake();
    // The object outlives scene changes, and with it the activity handle fetched below.
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    if (OnAndroid()) {
        AndroidJavaClass player(engine::AndroidBridge::kPlayerClass);
        activity = player.GetStatic<AndroidJavaObject>("currentActivity");
    }
}

// Off Android the answer is the kernel release from uname, not a product version, and it is empty
// when uname fails. Callers should not expect the same format on both sides.
std::string QVNative::OSVersion() const {
    if (!OnAndroid()) {
        utsname u{};
        return uname(&u) == 0 ? std::string(u.release) : std::string();
    }
    // The class handle is released when `version` goes, also when the read throws.
    AndroidJavaClass version("android.os.Build$VERSION");
    return version.GetStatic<std::string>("RELEASE");
}

std::string QVNative::UserLocaleCountryCode() const {
    if (!OnAndroid()) return engine::Application::localeCountry();
    AndroidJavaClass localeClass("java.util.Locale");
    // Two steps, because getDefault is static on the class while getCountry belongs to the Locale
    // object it returns.
    const auto locale = localeClass.CallStatic<AndroidJavaObject>("getDefault");
    return locale.Call<std::string>("getCountry");
}

std::unique_ptr<engine::Texture> QVNative::Capture(engine::Camera* camera, int32_t width, int32_t height) {
    constexpr int32_t kMaxSide = 16384;
    // The size is checked before anything is allocated and before the camera is looked at, so a
    // bad size throws even with a null camera.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        throw std::invalid_argument("Capture: width and height must be between 1 and 16384");
    // Zero is a fully transparent pixel, so this buffer is already the result when there is no
    // camera or no frame. The product is taken in size_t.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const engine::Renderer::Pixels frame = camera ? engine::Renderer::CapturePixels() : engine::Renderer::Pixels{};
    if (!frame.empty()) {
        const engine::Rect view = camera->pixelRect();
        // Floors to a pixel index and keeps it within 0 to n - 1, so a viewport reaching past the
        // frame repeats the edge pixels instead of reading outside the buffer.
        auto clampTo = [](double v, int n) { return std::clamp(static_cast<int>(std::floor(v)), 0, n - 1); };
        for (int32_t row = 0; row < height; ++row) {
            // Rows run top first in both pictures; the viewport is measured from the bottom.
            const double fromBottom = view.y + (height - 1 - row + 0.5) * view.height / height;
            // Turns the distance from the bottom back into a top-first row. With height 2 and a
            // viewport and frame both 100 high from 0, row 0 gives 1.5 * 100 / 2 = 75, so source
            // row 99 - 75 = 24.
            const int srcRow = frame.height - 1 - clampTo(fromBottom, frame.height);
            for (int32_t col = 0; col < width; ++col) {
                // The added half samples at the middle of each target pixel: width 4 over a
                // viewport 8 wide takes column 1 from 1.5 * 8 / 4 = 3.
                const int srcCol = clampTo(view.x + (col + 0.5) * view.width / width, frame.width);
                pixels[static_cast<size_t>(row) * width + col] =
                    frame.rgba[static_cast<size_t>(srcRow) * frame.width + srcCol];
            }
        }
    }
    return std::make_unique<engine::Texture>("Capture", width, height, std::move(pixels));
}

void QVNative::ShareTextNative(const std::string& text) {
    if (!OnAndroid()) {
        engine::ShareRequest request;
        request.text = text;
        request.title = text;
        engine::ShareService::Current()->Share(request);
        return;
    }
    AndroidJavaClass intentClass("android.content.Intent");
    AndroidJavaObject intent("android.content.Intent");
    intent.Call<AndroidJavaObject>("addFlags", intentClass.GetStatic<int32_t>("FLAG_GRANT_READ_URI_PERMISSION"));
    intent.Call<AndroidJavaObject>("setAction", intentClass.GetStatic<std::string>("ACTION_SEND"));
    intent.Call<AndroidJavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_TEXT"), text);
    intent.Call<AndroidJavaObject>("setType", "text/plain");
    // Wrapping the intent in a chooser makes Android ask for the target app instead of going
    // straight to a default one.
    const auto chooser = intentClass.CallStatic<AndroidJavaObject>("createChooser", intent, text);
    activity.Call("startActivity", chooser);
}

void QVNative::ShareImageNative(const std::string& text, const std::string& path) {
    engine::NativeShare().AddFile(path).SetText(text).Share();
}

void QVNative::PopEmailWindow(const std::string& subject, const std::string& body, const std::string& recipient) {
    if (!OnAndroid()) {
        engine::OpenMailComposer({recipient}, subject, body);
        return;
    }
    AndroidJavaClass intentClass("android.content.Intent");
    AndroidJavaObject intent("android.content.Intent");
    intent.Call<AndroidJavaObject>("setAction", intentClass.GetStatic<std::string>("ACTION_SEND"));
    // This MIME type is the one mail apps register for, which narrows the chooser to them;
    // text/plain would also bring up messengers and note apps.
    intent.Call<AndroidJavaObject>("setType", "message/rfc822");
    // The address list is an array even for one recipient.
    intent.Call<AndroidJavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_EMAIL"),
                                   std::vector<std::string>{recipient});
    intent.Call<AndroidJavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_SUBJECT"), subject);
    intent.Call<AndroidJavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_TEXT"), body);
    const auto chooser = intentClass.CallStatic<AndroidJavaObject>("createChooser", intent, "Send email");
    activity.Call("startActivity", chooser);
}

void QVNative::scheduleLocalNotification(const std::string&, int32_t, int32_t) {}
void QVNative::cancelLocalNotification(int32_t) {}

bool QVNative::IsFacebookAppInstalled() {
    if (!OnAndroid()) return false;
    // The activity is read afresh here, not the one kept at creation.
    AndroidJavaClass player(engine::AndroidBridge::kPlayerClass);
    const auto current = player.GetStatic<AndroidJavaObject>("currentActivity");
    const auto packageManager = current.Call<AndroidJavaObject>("getPackageManager");
    // Flag 0 requests just the basic package records, which already carry packageName.
    const auto packages = packageManager.Call<AndroidJavaObject>("getInstalledPackages", int32_t{0});
    const int32_t count = packages.Call<int32_t>("size");
    for (int32_t i = 0; i < count; ++i) {
        const auto info = packages.Call<AndroidJavaObject>("get", i);
        if (info.Get<std::string>("packageName") == kFacebookPackage) return true;
    }
    return false;
}

bool QVNative::IsLowMemory() { return IsLowMemory(engine::Application::systemMemorySizeMB()); }

// The limit itself does not count as low: 899 gives true, 900 gives false. Taking the size as an
// argument lets the rule be used without asking the device.
bool QVNative::IsLowMemory(int32_t systemMemoryMB) { return systemMemoryMB < kLowMemoryMB; }
