// Pictures by URL: downloaded (or read from the cache) and decoded on a worker thread, shown on the
// main thread.
#include "Quillvane/QVPicture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <filesystem>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/loop/MainThread.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/storage/Files.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

using namespace engine;

// What a worker hands back; written by the worker before `done`, read on the main thread after.
struct QVPicture::Pending {
    std::atomic<bool> done{false};
    // Runs the other way from the rest: set on the main thread, polled by the worker through
    // Progress while a transfer runs.
    std::atomic<bool> cancelled{false};
    // Says only that the bytes were obtained, from the network or the cache; whether they form a
    // picture is `decoded`.
    bool ok = false;
    std::string error;
    // The file as received. It is kept after decoding because Load writes these bytes, not the
    // pixels, to the cache.
    std::string bytes;
    bool decoded = false;
    int width = 0, height = 0;
    std::vector<uint32_t> rgba;
};

namespace {

constexpr long kConnectMs = 10'000;
// Covers the whole transfer, connecting included, so a slow but living server is also cut off
// after 60 seconds.
constexpr long kTotalMs = 60'000;
// A picture file larger than this is not a picture we show.
constexpr size_t kMaxBytes = 32u * 1024 * 1024;
// Limits each side of the decoded picture; at 8192 x 8192 with 4 bytes a pixel that is already 256
// MiB.
constexpr int kMaxSide = 8192;

// The download threads. Made on the first load, after the main-thread queue, so it is torn down
// first at exit: running downloads are cut short and joined.
class Downloads {
public:
    Downloads() {
        MainThread::Pending();
        curl_global_init(CURL_GLOBAL_DEFAULT);
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    }
    ~Downloads() {
        // Has to come before the join: Progress sees the flag and aborts running transfers, which
        // could otherwise hold up the exit until their timeout. The curl cleanup follows the join
        // because no thread may still be using curl then.
        m_stopping.store(true);
        JoinAll();
        curl_global_cleanup();
    }
    // Each call first clears away the threads that have finished, so the list does not grow with
    // every picture. Joining them hardly waits, as `done` is the last thing a thread sets, and it
    // cannot be left out: destroying an unjoined std::thread terminates the program.
    void Start(std::function<void()> work) {
        std::lock_guard lock(m_mutex);
        for (auto it = m_threads.begin(); it != m_threads.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = m_threads.erase(it);
            } else {
                ++it;
            }
        }
        // Shared by the thread and its list entry, so the flag stays valid whichever of the two
        // goes first.
        auto done = std::make_shared<std::atomic<bool>>(false);
        m_threads.push_back({std::thread([work = std::move(work), done] {
                                 work();
                                 done->store(true);
                             }),
                             done});
    }
    // Takes the list over under the lock and joins outside it, so Start is not blocked meanwhile.
    // It does not cancel anything by itself: unless the stop flag is set, it waits for downloads
    // to run to their end.
    void JoinAll() {
        std::list<Worker> all;
        {
            std::lock_guard lock(m_mutex);
            all.swap(m_threads);
        }
        for (Worker& w : all)
            if (w.thread.joinable()) w.thread.join();
    }
    bool stopping() const { return m_stopping.load(); }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex m_mutex;
    std::list<Worker> m_threads;
    std::atomic<bool> m_stopping{false};
};

// A function-local static is built exactly once, even with several threads calling, so curl's
// global setup precedes the first transfer.
Downloads& TheDownloads() {
    static Downloads downloads;
    return downloads;
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const size_t n = size * count;
    // Tested before appending, so the body never grows past the limit, whatever length the server
    // announced.
    if (body->size() + n > kMaxBytes) return 0;  // curl fails the transfer
    body->append(data, n);
    return n;
}

// A non-zero result makes curl abort the transfer. Curl also calls this while no data arrives, so
// a stalled download can still be cancelled.
int Progress(void* pending, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* p = static_cast<const QVPicture::Pending*>(pending);
    return (p->cancelled.load() || TheDownloads().stopping()) ? 1 : 0;
}

// GET over http or https; false with the reason in `error`.
bool Fetch(const std::string& url, QVPicture::Pending& p) {
    std::unique_ptr<CURL, void (*)(CURL*)> handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle) {
        p.error = "QVPicture: no transfer handle";
        return false;
    }
    CURL* h = handle.get();
    char message[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for its timeouts, which is needed when transfers run on
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, kConnectMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, kTotalMs);
    curl_easy_setopt(h, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &p.bytes);
    // Without this curl never calls Progress, and cancelling would have no effect on a running
    // transfer.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &p);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message);
    const CURLcode rc = curl_easy_perform(h);
    if (rc != CURLE_OK) {
        p.error = std::string("QVPicture: ") + (message[0] ? message : curl_easy_strerror(rc)) + ": " + url;
        return false;
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // Curl reports success for any completed exchange, so a 404 page arrives here with CURLE_OK.
    // Refusing it keeps the error page from being decoded or cached.
    if (status < 200 || status > 299) {
        p.error = "QVPicture: HTTP " + std::to_string(status) + ": " + url;
        return false;
    }
    return true;
}

// Decodes PNG, JPEG and the other formats SDL2_image reads into RGBA pixels.
void Decode(QVPicture::Pending& p) {
    // SDL reads straight from this memory without copying it, so `bytes` must stay untouched until
    // the load below returns. The 1 there makes SDL_image close the stream, also on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(p.bytes.data(), static_cast<int>(p.bytes.size()));
    SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!raw) return;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return;
    // An oversized picture leaves `decoded` false, so Load treats it like an unreadable format.
    if (s->w > 0 && s->h > 0 && s->w <= kMaxSide && s->h <= kMaxSide) {
        p.width = s->w;
        p.height = s->h;
        p.rgba.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
        // Copied row by row because a surface row may be padded: `pitch` can exceed width * 4,
        // while `rgba` has no gaps.
        for (int y = 0; y < s->h; ++y)
            std::memcpy(p.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w),
                        static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                        static_cast<size_t>(s->w) * 4);
        p.decoded = true;
    }
    SDL_FreeSurface(s);
}

}  // namespace

void QVPicture::Awake() { maxLoading = Application::systemMemorySizeMB() < 900 ? 5 : 8; }

void QVPicture::OnEnable() {
    if (_loadFunction) {
        // Calling a copy keeps the callable alive if _loadFunction is cleared or replaced while it
        // runs.
        auto start = _loadFunction;  // it stays stored until a load ends
        start();
    }
}

void QVPicture::OnDisable() {
    if (isLoading) CancelLoad();
}

void QVPicture::OnDestroy() {
    if (isLoading) CancelLoad();
    if (m_pictureCount > 0) {
        // The names are built from the instance id just as Load names its texture, so the two must
        // change together. For id 42 they are "textures/QVPicture/42#sprite" and
        // "textures/QVPicture/42"; one pair is enough however many pictures were loaded.
        const std::string name = "textures/QVPicture/" + std::to_string(GetInstanceID());
        Resources::Unregister(name + "#sprite");
        Resources::Unregister(name);
    }
}

std::string QVPicture::CacheFileName(const std::string& url) {
    std::string name = url;
    // "pics/b.png?size=2" becomes "b.png?size=2" here and "b.png" after the next step, while
    // "pics/" leaves nothing and the picture goes uncached.
    if (size_t slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (size_t q = name.find('?'); q != std::string::npos) name.resize(q);
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos) return "";
    return name;
}

void QVPicture::JoinDownloads() { TheDownloads().JoinAll(); }

void QVPicture::SetPicture(ImageType type, const std::string& url, std::function<void()> callback) {
    if (url.empty()) return;
    // One load at a time per component: a running or waiting one gives way, with its count.
    if (isLoading) CancelLoad();
    // Catches a load still waiting for a slot: isLoading is false then, so CancelLoad did not
    // touch it, and it holds no count.
    if (m_loadId) Routines::Stop(m_loadId);
    m_loadId = 0;
    // Replaced only after the old load is stopped, so the callback of a load that gave way is not
    // called.
    _callback = std::move(callback);
    StartIndicator();
    Ref<QVPicture> self(this);
    auto start = [self, type, url] {
        if (QVPicture* p = self.get()) p->m_loadId = p->StartCoroutine(p->Load(type, url)).id;
    };
    _loadFunction = {};
    if (gameObject()->activeInHierarchy()) start();
    else _loadFunction = start;
}

void QVPicture::SetPictureWithSprite(ImageType type, Sprite* sprite) {
    if (type == ImageType::Sprite2D) {
        if (auto* r = gameObject()->GetComponent<SpriteRenderer>()) r->sprite = sprite;
    } else if (auto* img = gameObject()->GetComponent<Image>()) {
        img->SetSprite(sprite);
    }
}

void QVPicture::CancelLoad() {
    // Only a load in progress holds a count to give back.
    if (!isLoading) return;
    // Cleared first, so a second call returns at the guard and the shared count drops only once.
    isLoading = false;
    --loadingCount;
    // The worker holds its own reference to the result, so dropping ours next is harmless; it
    // finishes or aborts and nobody reads what it wrote.
    if (m_pending) m_pending->cancelled.store(true);
    m_pending.reset();
    if (m_loadId) Routines::Stop(m_loadId);
    m_loadId = 0;
    RemoveIndicator();
}

void QVPicture::StartIndicator() {
    GameObject* go = indicator.get();
    if (!go) return;
    go->SetActive(true);
    if (indicatorType == IndicatorType::Rotate)
        tween::LocalRotate(go->transform(), -360, 1)
            ->SetRelative()
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
}

// Destroys the indicator instead of hiding it, so a later load shows one only if `indicator` has
// been set again.
void QVPicture::RemoveIndicator() {
    if (GameObject* go = indicator.get()) Destroy(go);
    indicator = nullptr;
}

void QVPicture::Finish() {
    RemoveIndicator();
    isLoading = false;
    --loadingCount;
    m_pending.reset();
    // Load is still running when it calls this. With the id cleared, a SetPicture made from the
    // callback does not stop the very routine it is called from.
    m_loadId = 0;
    _loadFunction = {};
    // Moved out before the call, because the callback may call SetPicture, which stores a new one
    // in _callback.
    std::function<void()> done = std::move(_callback);
    _callback = {};
    if (done) done();  // may start the next load
}

// The URL is taken by value because the routine lives on after the call that started it.
Routine QVPicture::Load(ImageType type, std::string url) {
    while (loadingCount >= maxLoading) co_await WaitForSeconds{0.1};
    // Nothing suspends between the check and this line, so two waiting loads cannot both take the
    // last slot: with a limit of 5 and a count of 4, one goes on and the other keeps polling.
    ++loadingCount;
    isLoading = true;

    const std::string name = CacheFileName(url);
    std::optional<std::filesystem::path> cache;
    if (!name.empty()) cache = files::SafeJoin(Application::persistentDataPath(), name);
    std::erase(url, '\\');
    // Only a regular file is a cached picture; anything else at the path is left alone.
    const bool fromCache = cache && files::Size(*cache).has_value();

    auto pending = std::make_shared<Pending>();
    m_pending = pending;
    std::optional<std::filesystem::path> file = fromCache ? cache : std::nullopt;
    // The work captures the result, URL and path but not the component, which may be cancelled or
    // destroyed before the thread ends.
    TheDownloads().Start([pending, url, file] {
        if (file) {
            auto bytes = files::ReadAll(*file);
            pending->ok = bytes.has_value();
            if (bytes) pending->bytes = std::move(*bytes);
            else pending->error = "QVPicture: cannot read " + file->string();
        } else {
            pending->ok = Fetch(url, *pending);
        }
        if (pending->ok) Decode(*pending);
        // Must stay the last step: it publishes the plain fields written above to the main thread.
        pending->done.store(true);
    });
    WaitUntil downloaded{[pending] { return pending->done.load(); }};
    co_await downloaded;

    if (!pending->ok) {
        Log::Error(pending->error);
    } else if (!pending->decoded) {
        Log::Info("unsupported file");
    } else {
        if (!fromCache && cache && !files::WriteAtomic(*cache, pending->bytes))
            Log::Error("QVPicture: the picture shows, but its cache file could not be written: " + cache->string());
        co_await WaitForEndOfFrame{};
        const std::string texName = "QVPicture/" + std::to_string(GetInstanceID());
        Texture* tex = Textures::FromPixels(texName, pending->width, pending->height, std::move(pending->rgba));
        ++m_pictureCount;
        SetPictureWithSprite(type, Textures::SpriteFor(tex, 1));
    }
    // Reached after a failed download, an undecodable file and a shown picture alike, so the slot
    // is given back and the callback runs in all three cases, without being told which it was.
    Finish();
}
