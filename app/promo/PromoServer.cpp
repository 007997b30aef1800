/*
 * Serves a promotion configuration and its pictures over HTTP from one folder on disk. Start binds
 * the port, registers two handlers and runs the listening loop on its own thread; Stop ends that
 * loop and joins the thread. A POST goes through Answer, which wraps the configuration text in a
 * JSON envelope, while a GET reads a picture file directly. Both read from disk on each request,
 * so edited files are served without a restart. The last accepted request body is shared between
 * threads under the mutex.
 */
#include "app/promo/PromoServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "game/services/AdsQz.h"

namespace promo {

namespace {

// Leaves `out` untouched when the file cannot be opened.
bool ReadWhole(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

// The search resumes after the inserted text, so a replacement that contains the token is not
// expanded again. The token must not be empty: an empty one matches everywhere and the loop would
// not end.
void ReplaceAll(std::string& text, const std::string& token, const std::string& with) {
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + with.size()))
        text.replace(at, token.size(), with);
}

const char* TypeOf(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    return "application/octet-stream";
}

}  // namespace

PromoServer::PromoServer(Settings s) : settings(std::move(s)) {}

PromoServer::~PromoServer() {
    Stop();
}

std::string PromoServer::baseUrl() const {
    return "http://" + settings.host + ":" + std::to_string(boundPort);
}

std::string PromoServer::lastRequest() const {
    std::lock_guard lock(mutex);
    return last;
}

// A log callback runs without the mutex, on whichever thread logs, so it must cope with concurrent
// calls. The stderr path takes the mutex, which is why the POST handler releases it before
// logging.
void PromoServer::Log(const std::string& line) const {
    if (settings.log) {
        settings.log(line);
        return;
    }
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "cardrive-promo: %s\n", line.c_str());
}

// An empty result means the request was refused and `why` says so. A missing config.xml is not a
// refusal: it gives an envelope with rc 1, which the handler sends as a normal reply.
std::string PromoServer::Answer(const std::string& requestBody, std::string& why) const {
    if (requestBody.size() > kMaxRequestBytes) {
        why = "request of " + std::to_string(requestBody.size()) + " bytes is larger than " +
              std::to_string(kMaxRequestBytes);
        return {};
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value.
    const nlohmann::json request = nlohmann::json::parse(requestBody, nullptr, false);
    if (request.is_discarded() || !request.is_object()) {
        why = "request is not a JSON object";
        return {};
    }
    std::string xml;
    nlohmann::json envelope;
    if (!ReadWhole(settings.configDir / "config.xml", xml)) {
        envelope = {{"rc", 1}, {"msg", "no configuration"}, {"data", ""}};
    } else {
        // Uses the bound port, so picture links also work when the settings ask for port 0.
        ReplaceAll(xml, kServerToken, baseUrl());
        envelope = {{"rc", 0}, {"msg", "ok"}, {"data", xml}};
    }
    return envelope.dump();
}

bool PromoServer::Start(std::string& error) {
    server = std::make_unique<httplib::Server>();
    server->set_tcp_nodelay(true);
    // Far above any real request, so Answer sees (and refuses with a 400) the merely oversized.
    server->set_payload_max_length(1024u * 1024u);
    server->set_read_timeout(5, 0);
    server->set_write_timeout(5, 0);

    server->Post(AdsQz::kServerPath, [this](const httplib::Request& req, httplib::Response& res) {
        std::string why;
        const std::string answer = Answer(req.body, why);
        if (answer.empty()) {
            Log("400 for " + req.remote_addr + ": " + why);
            res.status = 400;
            res.set_content(why + "\n", "text/plain");
            return;
        }
        {
            std::lock_guard lock(mutex);
            last = req.body;
        }
        ++answered;
        Log("configuration for " + req.remote_addr + ": " + req.body);
        res.set_content(answer, "application/json");
    });
    // The name holds no slash and cannot start with a dot, so neither ".." nor a subfolder matches
    // and the path stays directly inside pictures.
    server->Get(R"(/pictures/([A-Za-z0-9_-][A-Za-z0-9_.-]*))",
                [this](const httplib::Request& req, httplib::Response& res) {
                    const std::filesystem::path file = settings.configDir / "pictures" / req.matches[1].str();
                    std::string bytes;
                    std::error_code ec;
                    if (!std::filesystem::is_regular_file(file, ec) || !ReadWhole(file, bytes)) {
                        Log("404 for " + req.path);
                        res.status = 404;
                        return;
                    }
                    res.set_content(bytes, TypeOf(file));
                });

    // Port 0 lets the system choose a free port; a failed bind leaves -1 here.
    if (settings.port == 0) {
        boundPort = server->bind_to_any_port(settings.host);
    } else {
        boundPort = server->bind_to_port(settings.host, settings.port) ? settings.port : -1;
    }
    if (boundPort <= 0) {
        error = "cannot listen on " + settings.host + ":" + std::to_string(settings.port);
        server.reset();
        return false;
    }
    thread = std::thread([this] { server->listen_after_bind(); });
    // A stop that comes before the listening loop has begun is lost (the loop would then never end
    // and Stop would wait forever), so Start returns only once the loop runs.
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// Does nothing when no server exists, so the destructor can call it after an explicit Stop. The
// join must precede the reset, because the thread is still using the server until its loop
// returns.
void PromoServer::Stop() {
    if (!server) return;
    server->stop();
    if (thread.joinable()) thread.join();
    server.reset();
}

}  // namespace promo
