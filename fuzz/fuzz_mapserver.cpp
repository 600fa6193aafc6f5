// The map server's request handling, over a real socket: the input sent as it is (an HTTP
// request of any shape), or as the "map_info" form field of one of the five endpoints.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "FuzzSupport.h"
#include "_Scripts/_ForEditor/MapServer.h"
#include "_Scripts/_ForEditor/MapServerProtocol.h"
#include "Quillvane/QVMisc.h"

namespace {

// Sends fuzz input to a live map server over loopback TCP, one connection per input. The first
// byte picks the form: the rest goes out raw, or Base64-encoded as a form field in a well-formed
// POST. The server is started on the first input and shared by all later ones, so maps stored by
// one can be seen by the next.
void Exchange(int port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return;
    // Two seconds per blocking send or receive, so a silent server can't hang the run.
    timeval timeout{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        (void)!::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        char buf[4096];
        // The reply is read and dropped until the server closes, an error occurs or the timeout
        // strikes.
        while (::recv(fd, buf, sizeof buf, 0) > 0) {
        }
    }
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MapServer* server = [] {
        auto* s = new MapServer();  // serves to the end of the process
        s->Start(0, fuzz::DataFolder() / "maps.db");
        return s;
    }();
    // Without a first byte there is no selector, and size - 1 would wrap around.
    if (size == 0) return 0;
    const std::string_view text = fuzz::Text(data + 1, size - 1);
    static const char* endpoints[] = {MapServerProtocol::kLoadMapCount, MapServerProtocol::kSaveMap,
                                      MapServerProtocol::kLoadMap, MapServerProtocol::kLoadAllMap,
                                      MapServerProtocol::kDeleteMapByIds};
    std::string request;
    // For example 0x81 is 129, and 129 % 5 picks entry 4, the delete endpoint.
    if (data[0] < 0x80) {
        request = std::string(text);
    } else {
        std::string body = "map_info=";
        // Form decoding reads a bare '+' as a space, which would corrupt the Base64.
        for (char c : QVMisc::EncodeBase64(text)) body += c == '+' ? std::string("%2B") : c == '/' ? "%2F" : c == '=' ? "%3D" : std::string(1, c);
        request = std::string("POST /") + endpoints[data[0] % 5] + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                  "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
                  "\r\n\r\n" + body;
    }
    Exchange(server->port(), request);
    return 0;
}
