// The map server against slow and greedy clients: connections that send a request slowly
// neither stop it answering others nor hold on past the deadline, and refusals are clean.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "_Scripts/_ForEditor/MapServer.h"
#include "Quillvane/QVMisc.h"
#include "support/HeadlessWorld.h"

namespace {

// A connection from `from` (any 127/8 address is the loopback) that sends the start of a
// request and then nothing.
int SlowConnection(int port, const char* from) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return -1;
    const std::string start = "POST /load_maze_all_map HTTP/1.1\r\nHost: x\r\nContent-Le";
    (void)!::send(fd, start.data(), start.size(), MSG_NOSIGNAL);
    return fd;
}

// What the server sent until it closed the connection, or nullopt if it is still open after `ms`.
std::optional<std::string> UntilClosed(int fd, int ms) {
    std::string got;
    char buf[512];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return std::nullopt;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0) return std::nullopt;  // a reset is not a clean close
        if (n == 0) return got;
        got.append(buf, static_cast<size_t>(n));
    }
}

std::string Form(const std::string& json) {
    std::string out = "map_info=";
    for (char c : QVMisc::EncodeBase64(json)) out += c == '+' ? "%2B" : c == '/' ? "%2F" : c == '=' ? "%3D" : std::string(1, c);
    return out;
}

class MapServerLimits : public testing_support::WorldTest {
protected:
    MapServer server;
    int Start(double deadline) {
        MapServer::Limits limits;
        limits.deadlineSeconds = deadline;
        return server.Start(0, world->dataFolder() / "maps.db", 0, "127.0.0.1", limits);
    }
    static bool Answers(int port) {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(1, 0);
        client.set_read_timeout(1, 0);
        const auto res = client.Post("/load_maze_map_count", Form(R"({"map_name":5})"),
                                     "application/x-www-form-urlencoded");
        return res && res->status == 200 && res->body.find("\"status\":0") != std::string::npos;
    }
};

TEST_F(MapServerLimits, SixtyFourSlowConnectionsLeaveOthersAnsweredAndAreRefusedOrCutCleanly) {
    const int port = Start(60);  // no deadline within the test: the bound per client does it
    std::vector<int> slow;
    for (int i = 0; i < 64; ++i) {
        const int fd = SlowConnection(port, "127.0.0.2");
        ASSERT_GE(fd, 0);
        slow.push_back(fd);
    }
    EXPECT_TRUE(Answers(port));
    // All but the few a client may hold are refused at once, with a reply and a clean close.
    int refused = 0;
    for (int fd : slow) {
        if (const auto got = UntilClosed(fd, 200)) {
            EXPECT_NE(got->find("503"), std::string::npos);
            ++refused;
        }
    }
    EXPECT_EQ(refused, 64 - MapServer::Limits().perClient);
    EXPECT_TRUE(Answers(port));
    for (int fd : slow) ::close(fd);
}

TEST_F(MapServerLimits, ASlowRequestIsCutAtTheDeadline) {
    const int port = Start(0.3);
    const int fd = SlowConnection(port, "127.0.0.3");
    ASSERT_GE(fd, 0);
    const auto got = UntilClosed(fd, 3000);
    ASSERT_TRUE(got);  // closed by the server, not left hanging
    EXPECT_TRUE(Answers(port));
    ::close(fd);
}

}  // namespace
