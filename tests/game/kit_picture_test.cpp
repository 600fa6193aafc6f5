// The picture loader against a loopback HTTP server: pictures shown and cached, the cache name,
// failures, the loading limit by memory size, deferred, replaced and cancelled loads, the indicator.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "Quillvane/QVPicture.h"
#include "engine/core/Application.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Files.h"
#include "engine/ui/Image.h"
#include "net_test_support.h"
#include "support/HeadlessWorld.h"

namespace fs = std::filesystem;
using engine::Application;
using ImageType = QVPicture::ImageType;

namespace {

// A w x h PNG of one colour, as a file server would hold it.
std::string Png(int w, int h, uint32_t rgba) {
    // RGBA32 names the byte order in memory, so the 32-bit values written below must already hold
    // R in their lowest byte on a little-endian machine. At four bytes a pixel the rows have no
    // padding, which lets one flat loop fill them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int i = 0; i < w * h; ++i) px[i] = rgba;
    // The process id keeps test programs that run at the same time from overwriting each other's
    // file.
    const fs::path tmp = fs::temp_directory_path() / ("qvpicture-" + std::to_string(::getpid()) + ".png");
    IMG_SavePNG(s, tmp.string().c_str());
    SDL_FreeSurface(s);
    std::string bytes = engine::files::ReadAll(tmp).value_or("");
    fs::remove(tmp);
    return bytes;
}

// Byte order R, G, B, A in memory, as the textures hold them.
constexpr uint32_t kRed = 0xff0000ffu;   // little-endian: R first
// Read from the lowest byte up, 0xffff0000 is R 00, G 00, B ff, A ff: opaque blue.
constexpr uint32_t kBlue = 0xffff0000u;

// Handlers run on the server's threads while the test body runs on its own, so hits, running,
// mostAtOnce and gateOpen are touched only with the mutex held.
class Picture : public testing_support::WorldTest {
protected:
    httplib::Server server;
    std::thread serving;
    int port = 0;
    // The sides differ, so a swapped width and height would show in the size checks.
    std::string red = Png(3, 2, kRed), blue = Png(3, 2, kBlue);
    std::mutex mutex;
    std::map<std::string, int> hits;
    int running = 0, mostAtOnce = 0;
    std::condition_variable gateOpened;
    bool gateOpen = false;

    void SetUp() override {
        WorldTest::SetUp();
        engine::DestroyImmediate(engine::GameObject::Create("First"));
        // The count is static and outlives a test, so each test starts it from zero.
        QVPicture::loadingCount = 0;
        // Builds a handler that owns a copy of the body, since the handler is called long after
        // this call has returned.
        auto serve = [this](const std::string& body, const char* type) {
            return [this, body, type](const httplib::Request& req, httplib::Response& res) {
                Count(req.path);
                res.set_content(body, type);
            };
        };
        server.Get("/a/photo.png", serve(red, "image/png"));
        server.Get("/b/photo.png", serve(blue, "image/png"));
        server.Get("/", serve(red, "image/png"));
        server.Get("/text/readme.png", serve("this is not a picture", "text/plain"));
        server.Get("/missing.png", [this](const httplib::Request& req, httplib::Response& res) {
            Count(req.path);
            res.status = 404;
        });
        // Held until the test opens the gate: loads that stay in progress.
        server.Get(R"(/slow/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            // The wait needs a unique_lock because it lets go of the mutex while it sleeps.
            // Otherwise one held request would block the other handlers and the test's own calls
            // to Hits and Running.
            std::unique_lock lock(mutex);
            ++hits[req.path];
            // The request counts itself before the comparison, so mostAtOnce is the peak number of
            // slow requests held together.
            mostAtOnce = std::max(mostAtOnce, ++running);
            // A request that arrives after the gate has opened passes straight through, because
            // the condition is tested before sleeping. The ten seconds bound the wait if the gate
            // stays shut.
            gateOpened.wait_for(lock, std::chrono::seconds(10), [this] { return gateOpen; });
            --running;
            res.set_content(red, "image/png");
        });
        // The port is bound before the thread starts, so Url can use it as soon as SetUp returns.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serving = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // The order matters. The gate opens first so that no held handler keeps JoinDownloads
        // waiting, and the server stops only after the downloads are joined. Stopping it ends
        // listen_after_bind, which lets the serving thread be joined.
        OpenGate();
        engine::SceneManager::UnloadAll();
        QVPicture::JoinDownloads();
        world->Frames(2);
        server.stop();
        serving.join();
        Application::SetSystemMemorySizeMB(-1);
        WorldTest::TearDown();
    }

    void Count(const std::string& path) {
        std::lock_guard lock(mutex);
        ++hits[path];
    }
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex);
        // Indexing adds a zero entry for a path that was never requested, so such a path reads as
        // 0.
        return hits[path];
    }
    int Running() {
        std::lock_guard lock(mutex);
        return running;
    }
    void OpenGate() {
        {
            // The flag changes under the mutex so that a handler cannot find it false, miss the
            // notification and then go to sleep.
            std::lock_guard lock(mutex);
            gateOpen = true;
        }
        gateOpened.notify_all();
    }
    // The host can be given as another name for the same machine, which makes a different URL that
    // still reaches this server.
    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") {
        return "http://" + host + ":" + std::to_string(port) + path;
    }

    // A UI image with the loader and a spinning indicator under it.
    QVPicture* MakePicture(bool active = true) {
        engine::GameObject* go = engine::GameObject::CreateUI("Picture");
        go->SetActive(active);
        go->AddComponent<engine::Image>();
        auto* picture = go->AddComponent<QVPicture>();
        picture->indicator = engine::GameObject::CreateUI("Spinner", go->transform());
        // It starts switched off so that a test can see SetPicture switch it on.
        picture->indicator->SetActive(false);
        return picture;
    }
    // Null stands for a missing image, a missing sprite or a sprite without a texture, so a test
    // can ask before anything has been shown.
    static engine::Texture* Shown(QVPicture* p) {
        auto* img = p->gameObject()->GetComponent<engine::Image>();
        return img && img->sprite ? img->sprite->texture() : nullptr;
    }
    bool Pump(const std::function<bool()>& done) { return net_test::PumpUntil(*world, done); }
    fs::path Cached(const std::string& name) const { return world->dataFolder() / name; }
};

TEST_F(Picture, APictureShowsAndIsCachedUnderItsNameWithoutTheQuery) {
    QVPicture* p = MakePicture();
    int calls = 0;
    // The server matches the path without the query, so this reaches the red picture, while the
    // cache name is checked below to be plain photo.png.
    p->SetPicture(ImageType::UIImage, Url("/a/photo.png?size=2"), [&] { ++calls; });
    EXPECT_TRUE(p->indicator->activeSelf());
    ASSERT_TRUE(Pump([&] { return calls > 0; }));
    engine::Texture* tex = Shown(p);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->pixels()[0], kRed);
    EXPECT_EQ(p->gameObject()->GetComponent<engine::Image>()->sprite->pixelsPerUnit(), 1.0f);
    // The cache holds the downloaded bytes unchanged, not a picture encoded again.
    EXPECT_EQ(engine::files::ReadAll(Cached("photo.png")), red);
    EXPECT_EQ(QVPicture::loadingCount, 0);
    EXPECT_FALSE(p->isLoading);
    // The extra frames let the indicator's removal take effect and would also expose a second
    // callback.
    world->Frames(2);
    EXPECT_FALSE(p->indicator) << "removed with its object";
    EXPECT_EQ(calls, 1);

    // The same file name from another host and folder is the cached picture.
    QVPicture* other = MakePicture();
    bool done = false;
    // The server would answer this path with blue. A red pixel and no hit on the path together
    // show that the picture came from the cache file.
    other->SetPicture(ImageType::UIImage, Url("/b/photo.png", "localhost"), [&] { done = true; });
    ASSERT_TRUE(Pump([&] { return done; }));
    ASSERT_NE(Shown(other), nullptr);
    EXPECT_EQ(Shown(other)->pixels()[0], kRed);
    EXPECT_EQ(Hits("/b/photo.png"), 0);

    // A second picture on a component whose indicator is gone shows none.
    done = false;
    p->SetPicture(ImageType::UIImage, Url("/a/photo.png"), [&] { done = true; });
    EXPECT_FALSE(p->indicator);
    ASSERT_TRUE(Pump([&] { return done; }));
}

TEST_F(Picture, ASpriteRendererShowsItToo) {
    engine::GameObject* go = engine::GameObject::Create("Sprite");
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    auto* p = go->AddComponent<QVPicture>();
    bool done = false;
    // Blue also shows that no red photo.png from another test was found in the cache.
    p->SetPicture(ImageType::Sprite2D, Url("/b/photo.png"), [&] { done = true; });
    ASSERT_TRUE(Pump([&] { return done; }));
    ASSERT_TRUE(renderer->sprite);
    EXPECT_EQ(renderer->sprite->texture()->pixels()[0], kBlue);
}

TEST_F(Picture, FailedAndUnusableDownloadsAreLoggedAndStillCallBack) {
    struct Case {
        const char* path;
        engine::LogLevel level;
        const char* logged;
        const char* cacheName;
    };
    const Case cases[] = {
        {"/missing.png", engine::LogLevel::Error, "HTTP 404", "missing.png"},
        {"/text/readme.png", engine::LogLevel::Info, "unsupported file", "readme.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Without this, a message logged by the case before could satisfy the check.
        world->log().Clear();
        QVPicture* p = MakePicture();
        int calls = 0;
        p->SetPicture(ImageType::UIImage, Url(c.path), [&] { ++calls; });
        ASSERT_TRUE(Pump([&] { return calls > 0; }));
        EXPECT_TRUE(world->log().Contains(c.level, c.logged));
        EXPECT_EQ(Shown(p), nullptr) << "the picture is left as it was";
        // Neither an error reply nor bytes that are no picture may be stored, or a later load of
        // that name would find them in the cache.
        EXPECT_FALSE(fs::exists(Cached(c.cacheName)));
        EXPECT_EQ(QVPicture::loadingCount, 0);
    }
    // No URL: nothing, not even the callback.
    QVPicture* p = MakePicture();
    int calls = 0;
    p->SetPicture(ImageType::UIImage, "", [&] { ++calls; });
    world->Frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(p->indicator->activeSelf());
}

TEST_F(Picture, NamesThatCannotBeFilesAreNotCachedButStillShow) {
    struct Case {
        std::string url, name;
    };
    // The name starts after the last slash of the whole URL, and only then is a query cut off:
    // p.png?a/b.png gives b.png, not p.png. The explicit length of 16 carries the text past its
    // zero byte, where a plain literal would end at "a".
    const Case cases[] = {
        {"http://h/x/photo.png?size=2", "photo.png"}, {"http://h/photo.png", "photo.png"},
        {"http://h/", ""}, {"http://h/.", ""}, {"http://h/..", ""}, {"http://h/..?x=1", ""},
        {std::string("http://h/a\0b.png", 16), ""}, {"http://h/p.png?a/b.png", "b.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(QVPicture::CacheFileName(c.url), c.name) << c.url;

    QVPicture* p = MakePicture();
    bool done = false;
    p->SetPicture(ImageType::UIImage, Url("/"), [&] { done = true; });
    ASSERT_TRUE(Pump([&] { return done; }));
    EXPECT_NE(Shown(p), nullptr);
    EXPECT_EQ(Hits("/"), 1);
}

TEST_F(Picture, ACacheFileThatCannotBeWrittenIsLoggedAndThePictureStillShows) {
    fs::create_directories(Cached("photo.png"));  // a folder where the file would go
    QVPicture* p = MakePicture();
    bool done = false;
    p->SetPicture(ImageType::UIImage, Url("/a/photo.png"), [&] { done = true; });
    ASSERT_TRUE(Pump([&] { return done; }));
    EXPECT_NE(Shown(p), nullptr);
    EXPECT_TRUE(world->log().Contains(engine::LogLevel::Error, "cache file could not be written"));
    // One request shows that the folder was not taken for a cached picture and that the failed
    // write did not cause a second download.
    EXPECT_EQ(Hits("/a/photo.png"), 1);
}

TEST_F(Picture, TheLimitComesFromTheMemorySizeAndHoldsForEveryLoad) {
    for (auto [mb, limit] : {std::pair{899, 5}, std::pair{900, 8}, std::pair{4096, 8}}) {
        // The size has to be set before the component is made, as the limit is read from the fresh
        // component. 899 and 900 sit on either side of the step from 5 to 8.
        Application::SetSystemMemorySizeMB(mb);
        EXPECT_EQ(MakePicture()->maxLoading, limit) << mb;
    }
    Application::SetSystemMemorySizeMB(899);
    std::vector<QVPicture*> pictures;
    int done = 0;
    for (int i = 0; i < 7; ++i) {
        pictures.push_back(MakePicture());
        // Each load has its own file name, so none can be answered from another's cache file.
        pictures.back()->SetPicture(ImageType::UIImage, Url("/slow/" + std::to_string(i) + ".png"), [&] { ++done; });
    }
    ASSERT_TRUE(Pump([&] { return Running() == 5; }));
    // Half a second more gives a sixth load time to start if the limit did not hold.
    world->Seconds(0.5);
    EXPECT_EQ(Running(), 5) << "two wait for room";
    EXPECT_EQ(QVPicture::loadingCount, 5);
    OpenGate();
    ASSERT_TRUE(Pump([&] { return done == 7; }));
    {
        std::lock_guard lock(mutex);
        // The peak also covers the time after the gate opened, when the two waiting loads took the
        // places of finished ones.
        EXPECT_EQ(mostAtOnce, 5);
    }
    EXPECT_EQ(QVPicture::loadingCount, 0);
}

TEST_F(Picture, AnInactiveObjectLoadsWhenEnabled) {
    QVPicture* p = MakePicture(false);
    bool done = false;
    // On an inactive object the request is only kept: it takes no place in the count and sends
    // nothing until the object is enabled.
    p->SetPicture(ImageType::UIImage, Url("/a/photo.png"), [&] { done = true; });
    world->Seconds(0.5);
    EXPECT_EQ(Hits("/a/photo.png"), 0);
    EXPECT_EQ(QVPicture::loadingCount, 0);
    p->gameObject()->SetActive(true);
    ASSERT_TRUE(Pump([&] { return done; }));
    EXPECT_NE(Shown(p), nullptr);
    EXPECT_EQ(Hits("/a/photo.png"), 1);
}

TEST_F(Picture, ASecondPictureReplacesALoadInProgressWithoutLosingOrDoublingAnything) {
    QVPicture* p = MakePicture();
    int first = 0, second = 0;
    p->SetPicture(ImageType::UIImage, Url("/slow/1.png"), [&] { ++first; });
    ASSERT_TRUE(Pump([&] { return Running() == 1; }));
    p->SetPicture(ImageType::UIImage, Url("/b/photo.png"), [&] { ++second; });
    EXPECT_EQ(QVPicture::loadingCount, 1) << "the first load gave its count back; the new one holds one";
    ASSERT_TRUE(Pump([&] { return second > 0; }));
    EXPECT_EQ(Shown(p)->pixels()[0], kBlue);
    // The first reply is let out only after the second picture is showing, so a late result has
    // its chance to overwrite it or to call back.
    OpenGate();
    QVPicture::JoinDownloads();
    world->Frames(5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Shown(p)->pixels()[0], kBlue) << "the given-up load shows nothing";
    EXPECT_EQ(QVPicture::loadingCount, 0);
}

TEST_F(Picture, ACancelledLoadReleasesItsCountAndDoesNotCallBack) {
    QVPicture* p = MakePicture();
    int calls = 0;
    p->SetPicture(ImageType::UIImage, Url("/slow/2.png"), [&] { ++calls; });
    ASSERT_TRUE(Pump([&] { return Running() == 1; }));
    EXPECT_EQ(QVPicture::loadingCount, 1);
    // Deactivating the object cancels at once. The count and isLoading are checked before any
    // frame runs, while the indicator goes with the next frame.
    p->gameObject()->SetActive(false);
    EXPECT_EQ(QVPicture::loadingCount, 0);
    EXPECT_FALSE(p->isLoading);
    world->Frames(1);
    EXPECT_FALSE(p->indicator);
    // Enabled again, it does not start over on its own; an idle cancel gives nothing back.
    p->gameObject()->SetActive(true);
    // Nothing is loading here, so a cancel that still gave a place back would take the count to
    // -1.
    p->CancelLoad();
    OpenGate();
    QVPicture::JoinDownloads();
    world->Frames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Hits("/slow/2.png"), 1);
    EXPECT_EQ(QVPicture::loadingCount, 0);
    EXPECT_EQ(Shown(p), nullptr);
}

TEST_F(Picture, TheIndicatorSpinsClockwiseWhileLoading) {
    QVPicture* p = MakePicture();
    // The test keeps its own reference, which turns false once the object is destroyed, so the
    // last check looks at the object itself and not at the component's field.
    engine::Ref<engine::GameObject> spinner = p->indicator;
    // Without a callback, the end of the load is seen through isLoading.
    p->SetPicture(ImageType::UIImage, Url("/slow/3.png"));
    ASSERT_TRUE(Pump([&] { return Running() == 1; }));
    const float before = spinner->transform()->localRotation();
    world->Seconds(0.25);
    const float after = spinner->transform()->localRotation();
    EXPECT_LT(after, before) << "clockwise";
    world->Seconds(1.5);
    // An angle below -360 after less than two seconds of measured spinning shows that the rotation
    // adds up over turns instead of jumping back to zero.
    EXPECT_LT(spinner->transform()->localRotation(), -360.0f) << "each turn goes on from the last";
    OpenGate();
    ASSERT_TRUE(Pump([&] { return !p->isLoading; }));
    world->Frames(1);
    EXPECT_FALSE(spinner);
}

}  // namespace
