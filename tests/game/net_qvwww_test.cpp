// The form POST against local test servers: encodings, failures, limits, offline, concurrency, exit.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "Quillvane/QVWWW.h"
#include "engine/core/Application.h"
#include "engine/loop/Player.h"
#include "game/net_test_support.h"

namespace {

using namespace std::chrono_literals;
using json = nlohmann::ordered_json;
using testing_support::WorldTest;

// A loopback socket that accepts connections into its backlog and never answers them.
class SilentSocket {
public:
    // The address has port 0, so the system picks a free port and getsockname reads it back. If
    // any call fails, port() stays 0.
    explicit SilentSocket(bool listening) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        // The kernel completes handshakes for a listening socket without an accept, so a client
        // connects and then waits for a reply that does not come.
        if (listening) ::listen(m_fd, 8);
        else Close();  // the port is now closed: connecting is refused
    }
    ~SilentSocket() { Close(); }
    int port() const { return m_port; }

private:
    // Resetting the descriptor lets the destructor call this again after the constructor has
    // already closed the socket.
    void Close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    int m_fd = -1;
    int m_port = 0;
};

// An HTTP server that reports what it was sent, fails on demand, stalls and gathers requests.
class TestServer {
public:
    // Number of requests that must be waiting in /gather at once before it answers "together".
    static constexpr int kGather = 4;

    TestServer() {
        m_server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            ++m_requests;
            json out = json::object();
            // Cut at the semicolon so that a multipart boundary, which is not fixed, stays out of
            // the comparison. Without a semicolon find returns npos and the whole value is kept.
            out["type"] = req.get_header_value("Content-Type").substr(0, req.get_header_value("Content-Type").find(';'));
            out["body"] = req.is_multipart_form_data() ? std::string() : req.body;
            json fields = json::object();
            if (req.is_multipart_form_data()) {
                for (const auto& [name, file] : req.files) fields[name] = file.content;
            } else {
                for (const auto& [name, value] : req.params) fields[name] = value;
            }
            out["fields"] = fields;
            res.set_content(out.dump(), "application/json");
        });
        m_server.Post(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            ++m_requests;
            res.status = std::stoi(req.matches[1]);
            // HTTP allows no body with 204 and 304, so the client should see an empty one there.
            if (res.status != 204 && res.status != 304) res.set_content("status page", "text/plain");
        });
        m_server.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++m_requests;
            std::unique_lock lock(m_mutex);
            // Holds the reply far beyond the fixture's time limits, but the destructor can cut the
            // wait short by setting m_closing.
            m_cv.wait_for(lock, 5s, [this] { return m_closing; });
            res.set_content("late", "text/plain");
        });
        m_server.Post("/gather", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m_mutex);
            // Not counted in m_requests, which the side-by-side test relies on when it waits for
            // requests() to reach 1. The count is not reset, so requests after the fourth are
            // answered at once.
            ++m_gathered;
            m_cv.notify_all();
            // Closing also ends the wait with true, hence the second look at m_closing before
            // answering "together".
            const bool all = m_cv.wait_for(lock, 5s, [this] { return m_gathered >= kGather || m_closing; });
            res.set_content(all && !m_closing ? "together" : "alone", "text/plain");
        });
        // Binding before the thread starts makes the port known to Url() and queues early
        // connections.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(1ms);
    }
    // Waiting handlers must be released before the join; otherwise shutting down could take as
    // long as their five-second waits.
    ~TestServer() {
        {
            // The flag changes under the lock so that a handler between testing it and going to
            // sleep cannot miss the notification.
            std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_cv.notify_all();
        m_server.stop();
        m_thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    int requests() const { return m_requests.load(); }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    // Atomic because handlers raise it on server threads while the test thread reads it without
    // the mutex.
    std::atomic<int> m_requests{0};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    // This flag and m_gathered are guarded by m_mutex.
    bool m_closing = false;
    int m_gathered = 0;
};

class QVWWWTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Both limits are far below the five seconds /slow holds a request, so the timeout cases
        // end quickly.
        QVWWW::SetTimeLimits(300ms, 600ms);
    }
    void TearDown() override {
        // Settling comes first, while the world, the short limits and the server still exist. The
        // server is a member, so it is destroyed only after TearDown.
        EXPECT_TRUE(net_test::Settle(*world));
        QVWWW::ResetTimeLimits();
        engine::Application::SetInternetReachable(true);
        WorldTest::TearDown();
    }
    json Echo(const json& form) {
        const auto outcome = net_test::Post(*world, server.Url("/echo"), form);
        EXPECT_EQ(outcome.calls, 1);
        // A failed POST gives a null value, so the caller's comparisons fail instead of the parser
        // throwing.
        return outcome.body ? json::parse(*outcome.body) : json();
    }
    TestServer server;
};

TEST_F(QVWWWTest, ShortFieldsGoUrlEncodedInKeyOrderAndALongOneMakesTheFormMultipart) {
    const json shortForm = {{"z", "x y&z=+/"}, {"a", "1"}, {"n", 12}};
    json got = Echo(shortForm);
    EXPECT_EQ(got["type"], "application/x-www-form-urlencoded");
    // Fields keep insertion order, z before a, because the form is an ordered object. A space
    // becomes %20 rather than a plus, and the number 12 is sent as its digits.
    EXPECT_EQ(got["body"], "z=x%20y%26z%3D%2B%2F&a=1&n=12");
    // The server's parameter map sorts by name and ordered objects compare in order, so the
    // expected fields are listed as a, n, z.
    EXPECT_EQ(got["fields"], json({{"a", "1"}, {"n", "12"}, {"z", "x y&z=+/"}}));

    got = Echo({{"map_info", std::string(256, 'Q')}});
    EXPECT_EQ(got["type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(got["fields"]["map_info"], std::string(256, 'Q'));

    // A value of 256 characters still goes URL-encoded and one of 300 does not. One long field
    // moves the short one into the multipart form with it.
    got = Echo({{"z", std::string(300, 'Q')}, {"a", "short"}});
    EXPECT_EQ(got["type"], "multipart/form-data");
    EXPECT_EQ(got["fields"]["z"], std::string(300, 'Q'));
    EXPECT_EQ(got["fields"]["a"], "short");

    got = Echo(json::object());
    EXPECT_EQ(got["type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(got["body"], "");
    EXPECT_TRUE(got["fields"].empty());
}

TEST_F(QVWWWTest, EveryFailureCallsBackOnceWithNullAfterPostReturns) {
    SilentSocket silent(true);
    SilentSocket closed(false);
    const auto port = [](int p) { return "http://127.0.0.1:" + std::to_string(p) + "/x"; };
    const struct {
        const char* what;
        std::string url;
        // nullopt stands for a failure; an empty string is a success without a body.
        std::optional<std::string> expected;
    } cases[] = {
        {"500", server.Url("/status/500"), std::nullopt},
        {"404", server.Url("/status/404"), std::nullopt},
        {"302 is not followed", server.Url("/status/302"), std::nullopt},
        {"204 is a success", server.Url("/status/204"), ""},
        {"304 is a success", server.Url("/status/304"), ""},
        {"answers after the limit", server.Url("/slow"), std::nullopt},
        {"never answers", port(silent.port()), std::nullopt},
        {"connection refused", port(closed.port()), std::nullopt},
        {"not a URL", "not a url", std::nullopt},
        {"no scheme", "127.0.0.1/x", std::nullopt},
        {"not http", "file:///etc/hostname", std::nullopt},
    };
    for (const auto& c : cases) {
        // Shared ownership keeps the counter and body alive for a callback that arrives after this
        // iteration has ended. "unset" differs from both expected outcomes, so a callback that
        // never ran is noticed.
        auto calls = std::make_shared<int>(0);
        auto body = std::make_shared<std::optional<std::string>>("unset");
        QVWWW::Instance()->POST(c.url, {{"map_info", "QUJD"}}, [calls, body](std::optional<std::string> b) {
            ++*calls;
            *body = std::move(b);
        });
        // Even a malformed URL must not call back from inside POST.
        EXPECT_EQ(*calls, 0) << c.what;
        EXPECT_TRUE(net_test::PumpUntil(*world, [&] { return *calls > 0; })) << c.what;
        // Waits for the workers and runs a few more frames, so a second callback would show in the
        // count below.
        EXPECT_TRUE(net_test::Settle(*world)) << c.what;
        EXPECT_EQ(*calls, 1) << c.what;
        EXPECT_EQ(*body, c.expected) << c.what;
    }
}

TEST_F(QVWWWTest, OfflineCallsBackWithNullBeforePostReturnsAndSendsNothing) {
    engine::Application::SetInternetReachable(false);
    int calls = 0;
    std::optional<std::string> body = "unset";
    // Capturing locals by reference works because the callback runs before POST returns.
    QVWWW::Instance()->POST(server.Url("/echo"), {{"map_info", "QUJD"}}, [&](std::optional<std::string> b) {
        ++calls;
        body = std::move(b);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(body, std::nullopt);
    EXPECT_EQ(QVWWW::InFlight(), 0u);
    // Extra frames would reveal a second callback queued for later.
    world->Frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(QVWWWTest, RequestsRunSideBySideAndOneWithoutCallbackIsStillSent) {
    // The server answers only once all of them are waiting at the same time.
    auto replies = std::make_shared<std::vector<std::string>>();
    // No frames run between the posts. If requests went one at a time, the first would reach its
    // time limit alone and put "null" in the list.
    for (int i = 0; i < TestServer::kGather; ++i)
        QVWWW::Instance()->POST(server.Url("/gather"), json::object(),
                                [replies](std::optional<std::string> b) { replies->push_back(b.value_or("null")); });
    ASSERT_TRUE(net_test::PumpUntil(*world, [&] { return replies->size() == TestServer::kGather; }));
    EXPECT_EQ(*replies, std::vector<std::string>(TestServer::kGather, "together"));

    QVWWW::Instance()->POST(server.Url("/echo"), json::object(), nullptr);
    // With no callback to observe, the server's own counter is the only sign of arrival.
    EXPECT_TRUE(net_test::PumpUntil(*world, [&] { return server.requests() == 1; }));
}

TEST_F(QVWWWTest, ExitWithARequestOutstandingIsClean) {
    // The server thread is already running, so the child starts the binary afresh and runs this
    // test up to the exit statement instead of continuing from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SilentSocket silent(true);
    // The long limits keep the request outstanding when the child quits. Its callback aborts, so a
    // call during shutdown would spoil the expected exit code 0.
    EXPECT_EXIT(
        {
            QVWWW::SetTimeLimits(5s, 5s);
            QVWWW::Instance()->POST("http://127.0.0.1:" + std::to_string(silent.port()) + "/x", json::object(),
                                    [](std::optional<std::string>) { std::abort(); });
            std::this_thread::sleep_for(50ms);
            engine::Player::Reset();  // the scenes go first at quit, as in the game
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
