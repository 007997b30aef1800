#pragma once
// The maker's promotion configuration server (what cardrive-promo runs, and what tests start in
// process on port 0).
//
// It answers the game's one request, a POST of a JSON object to AdsQz::kServerPath, with the
// envelope {"rc": 0, "msg": "ok", "data": "<the configuration XML>"}, and serves the promotion
// pictures. A configuration folder holds:
//
//   config.xml      the configuration XML, sent as is except that every "{{SERVER}}" becomes the
//                   server's own base URL ("http://127.0.0.1:PORT"), so pictures can be named
//                   relative to whichever address the server runs on; read at every request, so it
//                   can be edited while the server runs
//   pictures/NAME   the pictures, served at GET /pictures/NAME (NAME: letters, digits, '_', '-', '.',
//                   not starting with '.'); anything else is 404
//
// Without config.xml the answer is {"rc": 1, "msg": "no configuration", "data": ""}. A request that is
// not a JSON object, or is larger than kMaxRequestBytes, gets a 400 and a log line.
//
// Threads: the server answers on its own threads; `log` is called from them, one line at a time.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace promo {

class PromoServer {
public:
    static constexpr std::size_t kMaxRequestBytes = 16u * 1024u;
    static constexpr const char* kServerToken = "{{SERVER}}";

    struct Settings {
        std::filesystem::path configDir;
        std::string host = "127.0.0.1";               // loopback unless told otherwise
        int port = 0;                                 // 0: any free port
        std::function<void(const std::string&)> log;  // one line per call; empty: stderr
    };

    explicit PromoServer(Settings settings);
    ~PromoServer();  // stops and joins
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    // Binds and starts answering; false with `error` set when the address cannot be bound.
    bool Start(std::string& error);
    void Stop();

    int port() const { return boundPort; }
    // "http://HOST:PORT".
    std::string baseUrl() const;
    // Requests for the configuration answered so far, and the body of the last one (for tests).
    int configRequests() const { return answered.load(); }
    std::string lastRequest() const;

    // The answer body for one request body: the envelope, or empty for a bad request (`why` set).
    std::string Answer(const std::string& requestBody, std::string& why) const;

private:
    void Log(const std::string& line) const;

    Settings settings;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int boundPort = 0;
    std::atomic<int> answered{0};
    mutable std::mutex mutex;  // guards `last` and the stderr log
    std::string last;
};

}  // namespace promo
