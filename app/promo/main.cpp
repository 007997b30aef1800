// cardrive-promo: the maker's promotion configuration server. Answers the game's configuration
// request from a configuration folder and serves its pictures (see PromoServer.h for the folder).
//
//   cardrive-promo --config DIR [--port P] [--host H]
//
// Loopback by default; --port 0 (the default) picks a free port. Prints "listening on HOST:PORT" once
// it accepts connections, then serves until interrupted.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "app/promo/PromoServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int) {
    stopRequested = 1;
}

int Usage(const char* why) {
    if (why) std::fprintf(stderr, "cardrive-promo: %s\n", why);
    std::fprintf(why ? stderr : stdout,
                 "usage: cardrive-promo --config DIR [--port P] [--host H]\n"
                 "  --config DIR  the configuration folder: config.xml and pictures/\n"
                 "  --port P      the port to listen on, 0 to 65535 (default 0: any free port)\n"
                 "  --host H      the address to listen on (default 127.0.0.1)\n");
    return why ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    promo::PromoServer::Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return Usage(nullptr);
        if (i + 1 >= argc) return Usage((a + " needs a value").c_str());
        const std::string v = argv[++i];
        if (a == "--config") {
            settings.configDir = v;
        } else if (a == "--host") {
            settings.host = v;
        } else if (a == "--port") {
            char* end = nullptr;
            const long port = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end || port < 0 || port > 65535)
                return Usage(("--port takes a number from 0 to 65535, not \"" + v + "\"").c_str());
            settings.port = static_cast<int>(port);
        } else {
            return Usage(("unknown option " + a).c_str());
        }
    }
    if (settings.configDir.empty()) return Usage("--config DIR is needed");

    promo::PromoServer server(settings);
    std::string error;
    if (!server.Start(error)) {
        std::fprintf(stderr, "cardrive-promo: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening on %s:%d\n", settings.host.c_str(), server.port());
    std::fflush(stdout);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!stopRequested) ::usleep(50 * 1000);
    server.Stop();
    return 0;
}
