/*
 * Each transfer owns a curl multi handle and a worker thread that drives one request through it.
 * The worker runs Run, which sets up the request, pumps curl until it ends or is cancelled, and
 * turns the outcome into a result, while Write collects the body. The two threads share the
 * outcome, handed over by the `finished` flag, and the cancel flag, paired with a wake-up of the
 * multi handle. The destructor has to cancel and join before it frees that handle.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace engine::net {

namespace {

std::once_flag curlReady;

struct Sink {
    HttpResult* result;
    std::size_t maxBytes;
};

// Keeps what fits under the cap; returning less than offered makes curl end the transfer.
std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    // The min keeps the unsigned subtraction from wrapping. With a cap of 100 and 90 bytes held,
    // room is 10: a chunk of 10 fits exactly, a chunk of 20 is cut to 10 and ends the transfer.
    const std::size_t room = sink->maxBytes - std::min(sink->maxBytes, sink->result->body.size());
    if (n > room) {
        sink->result->body.append(data, room);
        sink->result->tooLarge = true;
        return 0;
    }
    sink->result->body.append(data, n);
    return n;
}

}  // namespace

std::shared_ptr<HttpTransfer> HttpTransfer::Start(HttpRequest request) {
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::shared_ptr<HttpTransfer> t(new HttpTransfer(std::move(request)));
    if (!t->multi) {
        t->outcome.error = "the HTTP client could not start";
        t->finished.store(true, std::memory_order_release);
        return t;
    }
    // The worker gets a raw pointer: a shared one would keep the transfer alive until Run
    // returned, so dropping the last reference could not cancel it. The join in the destructor
    // keeps the pointer valid.
    t->worker = std::thread([raw = t.get()] { raw->Run(); });
    return t;
}

HttpTransfer::HttpTransfer(HttpRequest r) : request(std::move(r)), multi(curl_multi_init()) {}

HttpTransfer::~HttpTransfer() {
    Cancel();
    Join();
    if (multi) curl_multi_cleanup(static_cast<CURLM*>(multi));
}

void HttpTransfer::Cancel() {
    // The flag is set before the wake-up, so a worker roused from its poll finds it.
    cancelRequested.store(true, std::memory_order_release);
    if (multi) curl_multi_wakeup(static_cast<CURLM*>(multi));
}

void HttpTransfer::Join() {
    if (worker.joinable()) worker.join();
}

void HttpTransfer::Run() {
    CURLM* m = static_cast<CURLM*>(multi);
    CURL* easy = curl_easy_init();
    if (!easy) {
        outcome.error = "the HTTP client could not start";
        finished.store(true, std::memory_order_release);
        return;
    }
    Sink sink{&outcome, request.maxBytes};
    curl_slist* headers = nullptr;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The floor of 1 matters because curl reads 0 as its long default here, and as no limit at all
    // for the total time.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, request.connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, request.totalTimeoutMs));
    // This refuses a body whose announced length is over the cap; Write catches those that
    // announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    if (request.method == HttpRequest::Method::Post) {
        const std::string type = "Content-Type: " + request.contentType;
        headers = curl_slist_append(headers, type.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl does not copy these bytes, so `request` must stay unchanged until the handle is
        // cleaned up. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    curl_multi_add_handle(m, easy);

    // Each wait ends at curl's own next deadline (time-outs included), at network activity, or when
    // Cancel wakes it.
    CURLcode code = CURLE_OK;
    bool ended = false;
    while (!ended) {
        if (cancelRequested.load(std::memory_order_acquire)) break;
        int running = 0;
        if (curl_multi_perform(m, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            ended = true;
            break;
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
            if (msg->msg == CURLMSG_DONE) {
                code = msg->data.result;
                ended = true;
            }
        }
        if (ended || running == 0) break;
        curl_multi_poll(m, nullptr, 0, 1000, nullptr);
    }

    if (!ended) {
        outcome.cancelled = true;
        outcome.error = "cancelled";
    } else {
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.status);
        // Tested before the general error, because a transfer stopped by Write comes back as a
        // plain write error.
        if (outcome.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            outcome.tooLarge = true;
            outcome.error = "the answer is larger than " + std::to_string(request.maxBytes) + " bytes";
        } else if (code != CURLE_OK) {
            outcome.error = curl_easy_strerror(code);
        } else if (outcome.status < 200 || outcome.status > 299) {
            outcome.error = "HTTP status " + std::to_string(outcome.status);
        } else {
            outcome.ok = true;
        }
    }
    curl_multi_remove_handle(m, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    // Last, after every write to `outcome`: the release pairs with the acquire in done().
    finished.store(true, std::memory_order_release);
}

}  // namespace engine::net
