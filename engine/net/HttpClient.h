#pragma once
// The one HTTP client: a POST with a raw body, or a download into memory, run by libcurl on a worker
// thread so the frame never waits on the network. A timed routine awaits it:
//
//     auto transfer = engine::net::HttpTransfer::Start(request);
//     co_await engine::WaitUntil([transfer] { return transfer->done(); });
//     const engine::net::HttpResult& r = transfer->result();
//
// Contract. Every transfer ends: by its answer, by the connect time-out, by the total time-out, by the
// size cap (a body larger than `maxBytes` is cut and the transfer fails), or by being cancelled. Only
// http and https are spoken, and redirects are not followed. A failed transfer has `ok` false and a
// one-line `error`; an answer outside 2xx counts as failed, with its body still kept.
//
// Threads. `Start` and every member are for the main thread; the worker only fills the result and
// then raises `done()`. Dropping the last reference to a transfer in flight (a routine destroyed at
// its wait, a process ending) cancels it and joins the worker before returning: at once, as the
// worker sleeps in a wait that cancelling wakes. The worker never logs (the log is main-thread only).

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace engine::net {

struct HttpRequest {
    enum class Method { Get, Post };
    std::string url;
    Method method = Method::Get;
    std::string body;                              // POST only, sent as is
    std::string contentType = "application/json";  // POST only
    long connectTimeoutMs = 5000;                  // to open the connection, 1 and up
    long totalTimeoutMs = 15000;                   // for the whole transfer, 1 and up
    std::size_t maxBytes = 4u * 1024u * 1024u;     // largest answer body accepted
};

struct HttpResult {
    bool ok = false;         // transferred completely, within the cap, with a 2xx status
    long status = 0;         // the HTTP status, 0 when none arrived
    bool tooLarge = false;   // cut at the size cap
    bool cancelled = false;  // ended by Cancel or by dropping the transfer
    std::string error;       // one line when not ok
    std::string body;        // what arrived (cut at the cap)
};

class HttpTransfer {
public:
    // Starts the worker. The transfer is shared so a routine may hold it across waits.
    static std::shared_ptr<HttpTransfer> Start(HttpRequest request);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    bool done() const { return finished.load(std::memory_order_acquire); }
    // Valid once done().
    const HttpResult& result() const { return outcome; }
    // Ends a transfer in flight; its result says cancelled. Returns at once; done() follows shortly.
    void Cancel();
    // Waits for the worker (tests and teardown).
    void Join();

private:
    explicit HttpTransfer(HttpRequest r);
    void Run();

    HttpRequest request;
    HttpResult outcome;
    std::atomic<bool> finished{false};
    std::atomic<bool> cancelRequested{false};
    void* multi = nullptr;  // the curl multi handle, woken by Cancel
    std::thread worker;
};

}  // namespace engine::net
