// The HTTP client against servers on loopback: answers, failures, time-outs, the size cap, and
// cancelling or dropping a transfer in flight.

#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/engine/net/LoopbackServer.h"

namespace {

using engine::net::HttpRequest;
using engine::net::HttpResult;
using engine::net::HttpTransfer;
using Clock = std::chrono::steady_clock;

// Waits for the transfer as a routine would, polling; fails the test after `seconds`.
HttpResult Await(const std::shared_ptr<HttpTransfer>& t, double seconds = 10) {
    // The deadline is on the steady clock, so a change of the system time cannot stretch or cut
    // the wait.
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!t->done() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A non-fatal check, because a function that returns a value cannot use ASSERT. After a
    // time-out the code still goes on to Join, and the result is read only after that.
    EXPECT_TRUE(t->done()) << "the transfer did not end within " << seconds << " s";
    t->Join();
    return t->result();
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each test gets its own server on a free port, and the member's destructor stops it and joins its
// thread when the fixture goes.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Joins the type and the body with a bar, so one string comparison checks both.
        http.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        // The digits in the path set the body size. The whole body is known up front, so its
        // length is declared to the client.
        http.server.Get("/bytes/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1].str()), 'x'), "application/octet-stream");
        });
        http.server.Get("/chunked/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            const std::size_t total = std::stoul(req.matches[1].str());
            // No Content-Length: only the running count can stop it.
            res.set_chunked_content_provider(
                "application/octet-stream",
                [total, sent = std::size_t(0)](std::size_t, httplib::DataSink& sink) mutable {
                    // Blocks are whole, so the total is rounded up: 3000000 bytes asked for become
                    // 46 blocks of 65536, or 3014656 bytes. The count lives in the mutable lambda
                    // and starts at zero for each request.
                    if (sent >= total) {
                        sink.done();
                        return true;
                    }
                    const std::string block(64 * 1024, 'y');
                    sent += block.size();
                    return sink.write(block.data(), block.size());
                });
        });
        http.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("gone", "text/plain");
        });
        // The target would answer 200 with three bytes, so a client that followed the redirect
        // could not report 302.
        http.server.Get(
            "/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/bytes/3"); });
        // Comes last, because the listening thread uses the handlers registered above.
        http.Start();
    }

    static HttpRequest Get(const std::string& url) {
        HttpRequest r;
        r.url = url;
        return r;
    }

    nettest::HttpServer http;
};

TEST_F(HttpClientTest, APostSendsItsBodyAndTypeAndGetsTheAnswer) {
    HttpRequest r = Get(http.url("/echo"));
    r.method = HttpRequest::Method::Post;
    r.body = R"({"a":1})";
    // The request names no content type, so the application/json expected below has to come from
    // the client's side.
    const HttpResult result = Await(HttpTransfer::Start(r));
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, R"(application/json|{"a":1})");
    EXPECT_TRUE(result.error.empty());
}

TEST_F(HttpClientTest, ADownloadWithinTheCapArrivesWhole) {
    HttpRequest r = Get(http.url("/bytes/100000"));
    r.maxBytes = 100000;  // exactly at the cap is still whole
    const HttpResult result = Await(HttpTransfer::Start(r));
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.body.size(), 100000u);
    EXPECT_FALSE(result.tooLarge);
}

TEST_F(HttpClientTest, AnswersOverTheCapFailWhetherOrNotTheyDeclareTheirSize) {
    // The first answer declares 300000 bytes, over the cap from the start. The second declares
    // nothing and passes the cap in its fourth block: three blocks are 196608 bytes, four are
    // 262144.
    for (const char* path : {"/bytes/300000", "/chunked/3000000"}) {
        HttpRequest r = Get(http.url(path));
        r.maxBytes = 200000;
        const HttpResult result = Await(HttpTransfer::Start(r));
        EXPECT_FALSE(result.ok) << path;
        EXPECT_TRUE(result.tooLarge) << path;
        EXPECT_LE(result.body.size(), 200000u) << path;
        EXPECT_NE(result.error.find("larger than 200000 bytes"), std::string::npos) << result.error;
    }
}

TEST_F(HttpClientTest, FailuresAreNotOkAndSayWhy) {
    // A row with status 0 never gets an HTTP answer. The error text is matched as a case-sensitive
    // part of the message, not as the whole of it.
    const struct {
        std::string url;
        long status;
        const char* error;
    } rows[] = {
        {http.url("/missing"), 404, "HTTP status 404"},
        {http.url("/moved"), 302, "HTTP status 302"},  // redirects are not followed
        {"http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/", 0, "connect"},
        {"file:///etc/passwd", 0, "protocol"},
        {"gopher://127.0.0.1/", 0, "protocol"},
        {"", 0, "URL"},
    };
    for (const auto& row : rows) {
        const HttpResult result = Await(HttpTransfer::Start(Get(row.url)));
        EXPECT_FALSE(result.ok) << row.url;
        EXPECT_EQ(result.status, row.status) << row.url;
        EXPECT_NE(result.error.find(row.error), std::string::npos) << row.url << ": " << result.error;
    }
}

TEST(HttpClientHangTest, AServerThatNeverAnswersEndsAtTheTotalTimeOut) {
    nettest::BlackHole hole;
    HttpRequest r;
    r.url = hole.url("/");
    // The connection itself succeeds, so only the limit on the whole transfer can end this one.
    r.totalTimeoutMs = 300;
    const auto start = Clock::now();
    const HttpResult result = Await(HttpTransfer::Start(r));
    const double took = SecondsSince(start);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("Timeout"), std::string::npos) << result.error;
    // The lower bound shows that the transfer really waited, with 50 ms of slack. The upper one
    // leaves room for a slow machine yet stays well under the 10 s that Await allows.
    EXPECT_GE(took, 0.25);
    EXPECT_LT(took, 3.0);
}

TEST(HttpClientHangTest, CancellingOrDroppingATransferInFlightEndsItAtOnce) {
    nettest::BlackHole hole;
    HttpRequest r;
    r.url = hole.url("/");
    // Far longer than the test waits, so a quick end below cannot be the time-out's doing.
    r.totalTimeoutMs = 60000;

    auto t = HttpTransfer::Start(r);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Shows the transfer is still running; cancelling a finished one would prove nothing.
    EXPECT_FALSE(t->done());
    auto start = Clock::now();
    t->Cancel();
    const HttpResult result = Await(t);
    // Measured after Await, so the time covers the join as well as the cancel.
    EXPECT_LT(SecondsSince(start), 0.5);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.ok);

    // Dropping the last reference cancels and joins.
    auto dropped = HttpTransfer::Start(r);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    start = Clock::now();
    dropped.reset();
    // A drop that joined without cancelling would sit here until the 60 s time-out.
    EXPECT_LT(SecondsSince(start), 0.5);
}

}  // namespace
