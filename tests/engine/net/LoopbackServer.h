#pragma once
// Servers on loopback for network tests (header only): an HTTP server on a free port with handlers
// of the test's own, and a "black hole" that accepts connections into its backlog and never answers.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace nettest {

class HttpServer {
public:
    HttpServer() { server.set_tcp_nodelay(true); }
    ~HttpServer() { Stop(); }
    httplib::Server server;

    // Starts listening after the handlers are set.
    void Start() {
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    void Stop() {
        server.stop();
        if (thread.joinable()) thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    int port = 0;

private:
    std::thread thread;
};

// Listens and never accepts: the kernel completes each connection, the request is sent, and no
// answer ever comes.
class BlackHole {
public:
    BlackHole() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(fd, 16), 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~BlackHole() { ::close(fd); }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    int fd = -1;
    int port = 0;
};

// A loopback port nothing listens on (bound, then closed).
inline int ClosedPort() {
    BlackHole probe;
    return probe.port;
}

}  // namespace nettest
