// The form POST over libcurl, one worker thread and one curl handle per request.
#include "Quillvane/QVWWW.h"

#include <nlohmann/json.hpp>

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "Quillvane/QVMisc.h"
#include "engine/core/Application.h"
#include "engine/loop/MainThread.h"
#include "engine/text/Utf.h"

namespace {

// Sends a form POST on a thread of its own and brings the answer back through the main-thread
// queue. POST checks the connection and the URL, copies limits and fields into a Request and hands
// it to Workers::Start, whose thread calls Run and, through it, Perform for the blocking curl
// transfer. Run then posts the callback with the body or nullopt. Progress and Run both read the
// workers' stopping flag, so that exit can cut transfers short.
constexpr long kDefaultConnectMs = 10'000;
constexpr long kDefaultTotalMs = 30'000;
// A map-server reply is small; a body past this is not one.
constexpr size_t kMaxResponseBytes = 64u * 1024 * 1024;

std::atomic<long> g_connectMs{kDefaultConnectMs};
std::atomic<long> g_totalMs{kDefaultTotalMs};

struct Request {
    std::string url;
    std::vector<std::pair<std::string, std::string>> fields;
    bool multipart = false;
    long connectMs = kDefaultConnectMs;
    long totalMs = kDefaultTotalMs;
    QVWWW::Callback callback;
};

// The worker threads. Built on the first request, after the main-thread queue, so it is torn down
// before that queue at exit: outstanding requests are aborted and joined, never left running.
class Workers {
public:
    Workers() {
        engine::MainThread::Pending();  // make sure the queue outlives us
        curl_global_init(CURL_GLOBAL_DEFAULT);
    }
    ~Workers() {
        // Set before the joins: Progress then aborts a running transfer and Run drops its
        // callback. Joining first could wait out the whole time limit, 30 s by default.
        m_stopping.store(true);
        std::list<Worker> all;
        {
            std::lock_guard lock(m_mutex);
            all.swap(m_workers);
        }
        for (Worker& w : all)
            if (w.thread.joinable()) w.thread.join();
        curl_global_cleanup();
    }

    void Start(Request request) {
        std::lock_guard lock(m_mutex);
        Reap();
        auto done = std::make_shared<std::atomic<bool>>(false);
        // Counted before the thread exists, so the thread's fetch_sub can't come first and wrap
        // the unsigned count below zero.
        m_inFlight.fetch_add(1);
        m_workers.push_back(Worker{std::thread([this, done, r = std::move(request)]() mutable {
                                       Run(std::move(r));
                                       m_inFlight.fetch_sub(1);
                                       // The thread's last act, so the join in Reap has almost
                                       // nothing left to wait for. The thread and its list entry
                                       // share the flag.
                                       done->store(true);
                                   }),
                                   done});
    }

    bool stopping() const { return m_stopping.load(); }
    size_t inFlight() const { return m_inFlight.load(); }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    // Joins finished threads; called with the lock held.
    void Reap() {
        for (auto it = m_workers.begin(); it != m_workers.end();) {
            if (it->done->load()) {
                // Erasing an entry whose thread is still joinable would call std::terminate, so
                // the join comes first.
                it->thread.join();
                it = m_workers.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Run(Request request);

    std::mutex m_mutex;
    std::list<Worker> m_workers;
    std::atomic<bool> m_stopping{false};
    std::atomic<size_t> m_inFlight{0};
};

Workers& TheWorkers() {
    static Workers workers;
    return workers;
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const size_t n = size * count;
    // Tested before the append: a body of exactly 67,108,864 bytes passes, one byte more fails the
    // request.
    if (body->size() + n > kMaxResponseBytes) return 0;  // makes curl fail the transfer
    body->append(data, n);
    return n;
}

// Called by curl at least once a second, also while it waits: lets exit cut a request short.
int Progress(void* workers, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const Workers*>(workers)->stopping() ? 1 : 0;
}

std::optional<std::string> Perform(const Workers& workers, const Request& request) {
    std::unique_ptr<CURL, void (*)(CURL*)> handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle) return std::nullopt;
    CURL* h = handle.get();
    std::string body;
    // curl keeps the pointer given as CURLOPT_POSTFIELDS and makes no copy, so this buffer lives
    // in the function's scope, not the else branch's, and must stay unchanged until
    // curl_easy_perform returns.
    std::string urlEncoded;
    std::unique_ptr<curl_mime, void (*)(curl_mime*)> mime(nullptr, curl_mime_free);
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(nullptr, curl_slist_free_all);

    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM timers
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, request.connectMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, request.totalMs);
    curl_easy_setopt(h, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");  // a local map server is never proxied
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    // Progress reporting is off by default in curl; without this line Progress would never run and
    // exit could not abort a transfer.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &workers);
    // No "Expect: 100-continue" round trip before a large form.
    headers.reset(curl_slist_append(nullptr, "Expect:"));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    if (request.multipart) {
        mime.reset(curl_mime_init(h));
        for (const auto& [name, value] : request.fields) {
            curl_mimepart* part = curl_mime_addpart(mime.get());
            curl_mime_name(part, name.c_str());
            curl_mime_data(part, value.data(), value.size());
        }
        curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
    } else {
        // Builds the body pair by pair: {"a":"x y","b":1} becomes a=x%20y&b=1. A name or value
        // that can't be escaped fails the whole request, not just its field.
        for (const auto& [name, value] : request.fields) {
            std::unique_ptr<char, void (*)(void*)> k(curl_easy_escape(h, name.data(), static_cast<int>(name.size())),
                                                     curl_free);
            std::unique_ptr<char, void (*)(void*)> v(curl_easy_escape(h, value.data(), static_cast<int>(value.size())),
                                                     curl_free);
            if (!k || !v) return std::nullopt;
            if (!urlEncoded.empty()) urlEncoded += '&';
            urlEncoded += k.get();
            urlEncoded += '=';
            urlEncoded += v.get();
        }
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(urlEncoded.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, urlEncoded.c_str());
    }

    if (curl_easy_perform(h) != CURLE_OK) return std::nullopt;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // curl_easy_perform gives CURLE_OK for a 404 too, so the status is tested apart. Redirects are
    // not followed, so a 302 counts as a failure; a 304 passes with whatever body came.
    if (!((status >= 200 && status <= 299) || status == 304)) return std::nullopt;
    return QVMisc::ToValidUtf8(body);
}

void Workers::Run(Request request) {
    std::optional<std::string> result;
    // An exception leaving a std::thread function would end the process through std::terminate.
    try {
        result = Perform(*this, request);
    } catch (const std::exception&) {
        result.reset();  // out of memory on a huge body: a failed request like any other
    }
    // At exit nobody is left to call back.
    if (request.callback && !stopping())
        engine::MainThread::Post([cb = std::move(request.callback), result = std::move(result)]() mutable {
            cb(std::move(result));
        });
}

// An absolute http or https URL; anything else fails without being sent.
bool IsAbsoluteHttpUrl(const std::string& url) {
    std::unique_ptr<CURLU, void (*)(CURLU*)> u(curl_url(), curl_url_cleanup);
    // With flags 0 curl wants a scheme in the text: "host/path" fails here, while an ftp URL is
    // turned down by the comparison at the end.
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    char* scheme = nullptr;
    if (curl_url_get(u.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) return false;
    const std::string s = scheme;
    curl_free(scheme);
    return s == "http" || s == "https";
}

std::string FieldText(const nlohmann::ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "";
    return value.dump();
}

}  // namespace

void QVWWW::POST(const std::string& url, const nlohmann::ordered_json& form, Callback callback) {
    if (!engine::Application::internetReachable()) {
        if (callback) callback(std::nullopt);
        return;
    }
    // Fetched before the URL check, since building it runs curl_global_init ahead of the curl_url
    // calls there.
    Workers& workers = TheWorkers();
    if (!IsAbsoluteHttpUrl(url)) {
        if (callback) engine::MainThread::Post([cb = std::move(callback)] { cb(std::nullopt); });
        return;
    }
    Request request;
    request.url = url;
    request.connectMs = g_connectMs.load();
    request.totalMs = g_totalMs.load();
    request.callback = std::move(callback);
    if (form.is_object()) {
        for (const auto& [key, value] : form.items()) {
            std::string text = FieldText(value);
            // Length is counted in UTF-16 units: 256 stay URL-encoded, 257 switch the form. One
            // long value is enough, and a later short one doesn't switch it back.
            if (engine::Utf8ToUtf16(text).size() > kUrlEncodedMaxValue) request.multipart = true;
            request.fields.emplace_back(key, std::move(text));
        }
    }
    workers.Start(std::move(request));
}

void QVWWW::SetTimeLimits(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
    // Raised to at least 1 because curl reads 0 as its own default for connecting and as no limit
    // for the whole transfer. Requests already started keep the limits POST copied for them.
    g_connectMs.store(std::max<long>(1, static_cast<long>(connect.count())));
    g_totalMs.store(std::max<long>(1, static_cast<long>(total.count())));
}

void QVWWW::ResetTimeLimits() {
    g_connectMs.store(kDefaultConnectMs);
    g_totalMs.store(kDefaultTotalMs);
}

// A callback can run while its request is still counted, because Run posts it before the count
// drops. This call builds the workers if no POST has.
size_t QVWWW::InFlight() { return TheWorkers().inFlight(); }
