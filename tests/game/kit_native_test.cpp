// The kit's Android bridge: the Android calls in their order, and the desktop equivalents.
#include <gtest/gtest.h>

#include <fstream>

#include "Quillvane/QVNative.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/services/AndroidBridge.h"
#include "engine/services/Share.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::Application;
using engine::GameObject;
using engine::JavaValue;
using engine::RuntimePlatform;
using testing_support::WorldTest;

// Replaces the global share service, URL handler and, for Android tests, the Java bridge with
// recorders, then checks what QVNative asked of them. The platform and bridge have to be chosen
// before the first QVNative::Instance(), because the manager fetches its Android activity when it
// is made.
class NativeTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        share = std::make_shared<engine::RecordingShare>();
        engine::ShareService::SetCurrent(share);
        // The handler captures this fixture, so TearDown must remove it before the fixture is
        // gone.
        Application::SetOpenURLHandler([this](const std::string& url) { opened.push_back(url); });
    }
    // The world goes first, while the platform and bridge the test chose are still in place, so
    // that whatever it destroys still sees them. After that the global settings are put back for
    // later tests.
    void TearDown() override {
        WorldTest::TearDown();
        Application::SetPlatform(RuntimePlatform::LinuxPlayer);
        Application::ResetLocale();
        Application::SetOpenURLHandler({});
        engine::AndroidBridge::SetCurrent(nullptr);
        engine::ShareService::SetCurrent(nullptr);
    }
    // An Android device behind a recording bridge; the manager is made afterwards.
    engine::RecordingAndroidBridge& OnAndroid() {
        // The fixture shares ownership of the bridge, so the returned reference stays valid for
        // the whole test.
        bridge = std::make_shared<engine::RecordingAndroidBridge>();
        engine::AndroidBridge::SetCurrent(bridge);
        Application::SetPlatform(RuntimePlatform::Android);
        return *bridge;
    }
    std::shared_ptr<engine::RecordingShare> share;
    std::shared_ptr<engine::RecordingAndroidBridge> bridge;
    std::vector<std::string> opened;
};

TEST_F(NativeTest, AndroidSharesTextThroughAChooserTitledWithTheText) {
    auto& android = OnAndroid();
    QVNative* native = QVNative::Instance();
    // Making the manager costs exactly these two calls: finding the player class and reading its
    // current activity.
    EXPECT_EQ(android.journal, (std::vector<std::string>{"class engine.android.Player",
                                                        "static engine.android.Player.currentActivity"}));
    EXPECT_FALSE(native->activity.IsNull());
    // Cleared so that the journal below holds the share's own calls and not those of making the
    // manager.
    android.journal.clear();

    native->ShareTextNative("Down Link : x");
    // The intent is filled in completely before createChooser wraps it, and the activity starts
    // the chooser's intent, not the bare one. Constants such as ACTION_SEND are read from the Java
    // class.
    const std::vector<std::string> expected = {
        "class android.content.Intent",
        "new android.content.Intent()",
        "static android.content.Intent.FLAG_GRANT_READ_URI_PERMISSION",
        "android.content.Intent.addFlags(1)",
        "static android.content.Intent.ACTION_SEND",
        "android.content.Intent.setAction(\"android.intent.action.SEND\")",
        "static android.content.Intent.EXTRA_TEXT",
        "android.content.Intent.putExtra(\"android.intent.extra.TEXT\", \"Down Link : x\")",
        "android.content.Intent.setType(\"text/plain\")",
        "static android.content.Intent.createChooser(<android.content.Intent>, \"Down Link : x\")",
        "android.app.Activity.startActivity(<android.content.Intent>)",
    };
    EXPECT_EQ(android.journal, expected);
    ASSERT_EQ(android.started.size(), 1u);
    EXPECT_EQ(android.started[0].chooserTitle, "Down Link : x");
    EXPECT_EQ(android.started[0].flags, 1);
    // Every handle but the kept activity is given back.
    EXPECT_EQ(android.liveReferences(), 1u);
}

TEST_F(NativeTest, AndroidMailPutsTheRecipientInAnArray) {
    auto& android = OnAndroid();
    QVNative::Instance()->PopEmailWindow("Hi", "Body text", "qa@example.local");
    ASSERT_EQ(android.started.size(), 1u);
    const auto& mail = android.started[0];
    EXPECT_EQ(mail.action, "android.intent.action.SEND");
    // This type steers the chooser to mail apps, where text/plain would offer everything that
    // takes text.
    EXPECT_EQ(mail.type, "message/rfc822");
    EXPECT_EQ(mail.chooserTitle, "Send email");
    // Android defines the EMAIL extra as a string array, so the single recipient is wrapped in
    // one. Subject and body are plain strings.
    ASSERT_EQ(mail.extras.size(), 3u);
    EXPECT_EQ(mail.extras[0], (std::pair<std::string, JavaValue>{"android.intent.extra.EMAIL",
                                                                 std::vector<std::string>{"qa@example.local"}}));
    EXPECT_EQ(mail.extras[1], (std::pair<std::string, JavaValue>{"android.intent.extra.SUBJECT", std::string("Hi")}));
    EXPECT_EQ(mail.extras[2], (std::pair<std::string, JavaValue>{"android.intent.extra.TEXT", std::string("Body text")}));
}

TEST_F(NativeTest, AndroidVersionLocaleAndInstalledApps) {
    auto& android = OnAndroid();
    android.release = "14";
    // The override has its own flag, so that an empty country can be set as well.
    android.useLocaleOverride = true;
    android.localeCountryOverride = "";
    QVNative* native = QVNative::Instance();
    EXPECT_EQ(native->OSVersion(), "14");
    EXPECT_EQ(native->UserLocaleCountryCode(), "");
    // The country comes back as the device gives it, with no change of case, and is read anew on
    // each call.
    android.localeCountryOverride = "fr";
    EXPECT_EQ(native->UserLocaleCountryCode(), "fr");

    EXPECT_FALSE(QVNative::IsFacebookAppInstalled());
    // One name only starts with the wanted package and another is one letter short of it, so
    // neither a prefix nor a substring match is enough.
    android.installedPackages = {"com.example.mail", "com.facebook.katana.lite", "com.facebook.katan"};
    EXPECT_FALSE(QVNative::IsFacebookAppInstalled());
    android.installedPackages.push_back("com.facebook.katana");
    EXPECT_TRUE(QVNative::IsFacebookAppInstalled());
    // After all these lookups just the kept activity is still held, so each of them gave back its
    // own handles.
    EXPECT_EQ(android.liveReferences(), 1u);
}

// A device whose version class cannot be read: the error reaches the caller, the handle is freed.
class BrokenVersionBridge : public engine::RecordingAndroidBridge {
public:
    // Only the RELEASE field fails. Other fields are passed on, so the manager can still read its
    // activity and be made.
    JavaValue GetStatic(engine::JavaRef cls, const std::string& field) override {
        if (field == "RELEASE") throw engine::AndroidJavaException("NoSuchFieldError: RELEASE");
        return RecordingAndroidBridge::GetStatic(cls, field);
    }
};

TEST_F(NativeTest, AFailedVersionReadStillReleasesTheClass) {
    // Done by hand because OnAndroid() would install the plain recording bridge. The order is the
    // same: bridge, platform, then manager.
    auto broken = std::make_shared<BrokenVersionBridge>();
    engine::AndroidBridge::SetCurrent(broken);
    Application::SetPlatform(RuntimePlatform::Android);
    QVNative* native = QVNative::Instance();
    // Read after the manager is made, so the difference below counts only what OSVersion()
    // releases.
    const size_t before = broken->releases;
    EXPECT_THROW(native->OSVersion(), engine::AndroidJavaException);
    // The class handle is released although the exception leaves OSVersion(), so the release does
    // not depend on reaching the end of the method.
    EXPECT_EQ(broken->releases, before + 1);
    EXPECT_EQ(broken->liveReferences(), 1u);
}

TEST_F(NativeTest, TheLocalBridgeHandsAndroidSharesToTheDesktop) {
    Application::SetPlatform(RuntimePlatform::Android);  // the default, local bridge
    QVNative::Instance()->ShareTextNative("fish");
    ASSERT_EQ(share->requests.size(), 1u);
    EXPECT_EQ(share->requests[0].text, "fish");
    // The title equals the text because the Android path passes the text as the chooser title, and
    // the local bridge carries it over.
    EXPECT_EQ(share->requests[0].title, "fish");
    QVNative::Instance()->PopEmailWindow("a b", "x&y", "qa@example.local");
    // Each part is percent-encoded. A bare '&' in the body would start a new mailto field, so
    // "x&y" becomes x%26y.
    EXPECT_EQ(opened, (std::vector<std::string>{"mailto:qa%40example.local?subject=a%20b&body=x%26y"}));
}

TEST_F(NativeTest, DesktopEquivalents) {
    Application::SetLocaleCountry("KR");
    QVNative* native = QVNative::Instance();
    // There is no Java activity on the desktop, so the handle stays null.
    EXPECT_TRUE(native->activity.IsNull());
    EXPECT_EQ(native->UserLocaleCountryCode(), "KR");
    EXPECT_FALSE(native->OSVersion().empty());
    EXPECT_FALSE(QVNative::IsFacebookAppInstalled());

    native->ShareImageNative("Down Link : x", "/tmp/shot.png");
    ASSERT_EQ(share->requests.size(), 1u);
    EXPECT_EQ(share->requests[0].files, std::vector<std::string>{"/tmp/shot.png"});
    EXPECT_EQ(share->requests[0].mimeTypes, std::vector<std::string>{""});
    EXPECT_EQ(share->requests[0].text, "Down Link : x");
    // Nothing is checked after the notification calls; on the desktop they only have to return
    // without throwing.
    native->scheduleLocalNotification("x", 5, 1);
    native->cancelLocalNotification(1);

    // The desktop share opens the folder that holds the file.
    engine::ShareService::SetCurrent(nullptr);
    // The blank in the folder name makes the encoding of the opened address visible as %20.
    const auto folder = world->dataFolder() / "my shots";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "a.png") << "png";
    native->ShareImageNative("t", (folder / "a.png").string());
    // One entry shows that the earlier share went to the recorder and opened no address.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + engine::PercentEncode(folder.string(), true));
    EXPECT_NE(opened[0].find("my%20shots"), std::string::npos);
}

TEST_F(NativeTest, CaptureResamplesWhatTheCameraShows) {
    QVNative* native = QVNative::Instance();
    auto* camera = GameObject::Create("Cam")->AddComponent<engine::Camera>();
    camera->backgroundColor = {1, 0, 0, 1};
    // The size is checked before anything is drawn, so these throw even though no renderer is
    // running yet.
    EXPECT_THROW(native->Capture(camera, 0, 4), std::invalid_argument);
    EXPECT_THROW(native->Capture(camera, 4, 100000), std::invalid_argument);
    // Nothing drawn without a renderer: a transparent picture of the asked size.
    auto blank = native->Capture(camera, 3, 2);
    EXPECT_EQ(blank->width(), 3);
    EXPECT_EQ(blank->height(), 2);
    // 3 * 2 = 6 pixels, all zero, which means zero alpha as well.
    EXPECT_EQ(blank->pixels(), std::vector<uint32_t>(6, 0));

    ASSERT_TRUE(engine::Renderer::Init(engine::Renderer::Mode::Headless, 60, 100));
    // Of the 60 columns in the frame the camera covers 0 to 29, which is what the two sample
    // points below rely on.
    camera->rect = {0, 0, 0.5f, 1};  // the left half
    auto shot = native->Capture(camera, 4, 4);
    // The frame is copied out before Shutdown, as the comparisons below still need its pixels.
    const engine::Renderer::Pixels frame = engine::Renderer::CapturePixels();
    engine::Renderer::Shutdown();
    ASSERT_FALSE(frame.empty());
    // Row 50, column 10 lies inside the viewport; column 50 of the same row lies outside it.
    const uint32_t red = frame.rgba[static_cast<size_t>(50) * frame.width + 10];
    // Looks at the first byte in memory, which is the red channel, so the check does not depend on
    // byte order within the uint32_t.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&red)[0], 255);
    EXPECT_NE(frame.rgba[static_cast<size_t>(50) * frame.width + 50], red);  // outside the viewport
    // All 4 * 4 = 16 pixels are red, so the picture covers the camera's viewport alone. Resampling
    // the whole frame would bring in the other colour on the right.
    EXPECT_EQ(shot->pixels(), std::vector<uint32_t>(16, red));
}

TEST(QVNativeMemory, LowBelow900Megabytes) {
    // The limit itself is not low: 899 is, 900 is not.
    EXPECT_TRUE(QVNative::IsLowMemory(899));
    EXPECT_FALSE(QVNative::IsLowMemory(900));
}

}  // namespace
