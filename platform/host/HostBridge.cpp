#include "platform/host/HostBridge.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "engine/core/Clipboard.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

extern char** environ;

namespace platform {

HostBridge::Mode HostBridge::mode = HostBridge::Mode::Record;
std::vector<std::string> HostBridge::opener = {"xdg-open"};
std::vector<std::string> HostBridge::launchable;
std::vector<HostBridge::Request> HostBridge::requests;

namespace {

std::vector<pid_t>& Running() {
    static std::vector<pid_t> pids;
    return pids;
}

constexpr std::string_view kStoreWeb = "https://play.google.com/store/";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

static engine::StaticReset resetHostBridge([] {
    HostBridge::mode = HostBridge::Mode::Record;
    HostBridge::opener = {"xdg-open"};
    HostBridge::launchable.clear();
    HostBridge::requests.clear();
});

std::string HostBridge::WebAddressFor(const std::string& uri) {
    constexpr std::string_view details = "market://details?";
    constexpr std::string_view search = "market://search?";
    if (StartsWith(uri, details))
        return std::string(kStoreWeb) + "apps/details?" + uri.substr(details.size());
    if (StartsWith(uri, search)) return std::string(kStoreWeb) + "search?" + uri.substr(search.size());
    return uri;
}

std::string HostBridge::StorePageFor(const std::string& package) {
    return WebAddressFor("market://details?id=" + package);
}

bool HostBridge::IsWebAddress(const std::string& url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = std::string_view(url).substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = std::string_view(url).substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;  // no host
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

std::vector<std::string> HostBridge::OpenerArguments(const std::string& url) {
    std::vector<std::string> argv = opener;
    argv.push_back(url);
    return argv;
}

bool HostBridge::OpenUrl(const std::string& uri) {
    const std::string url = WebAddressFor(uri);
    if (!IsWebAddress(url)) {
        engine::Log::Warning("host", "refused to open \"" + uri + "\": only http and https links are opened");
        requests.push_back({"refused", uri, "not a web address"});
        return false;
    }
    requests.push_back({"open", uri, url});
    engine::Log::Info("host", "open " + url);
    if (mode == Mode::Record) return true;
    return Spawn(url);
}

bool HostBridge::StartView(const std::string& uri, const std::string& package) {
    if (!CanLaunch(package)) return false;
    requests.push_back({"view", uri, package});
    engine::Log::Info("host", "view " + uri + " in " + package);
    // The application stands for the store itself: on a desktop its page is the web store.
    if (mode == Mode::Record) return true;
    const std::string url = WebAddressFor(uri);
    return IsWebAddress(url) && Spawn(url);
}

bool HostBridge::CanLaunch(const std::string& package) {
    return std::find(launchable.begin(), launchable.end(), package) != launchable.end();
}

bool HostBridge::Share(const std::string& subject, const std::string& text, const std::string& chooserTitle) {
    requests.push_back({"share", text, subject});
    engine::Log::Info("host", "share (" + chooserTitle + "): " + text);
    if (engine::Clipboard::available()) return engine::Clipboard::SetText(text);
    return mode == Mode::Record;
}

bool HostBridge::Spawn(const std::string& url) {
    ReapOpeners(false);
    const std::vector<std::string> args = OpenerArguments(url);
    if (args.size() < 2) {
        engine::Log::Warning("host", "no link opener is set: " + url + " is not opened");
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp runs the program itself with this argument vector: the address is one argument and
    // no shell ever reads it.
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        engine::Log::Warning("host",
                             "cannot start " + args.front() + " for " + url + ": " + std::strerror(rc));
        return false;
    }
    Running().push_back(pid);
    return true;
}

void HostBridge::ReapOpeners(bool wait) {
    auto& pids = Running();
    pids.erase(std::remove_if(pids.begin(), pids.end(),
                              [wait](pid_t pid) {
                                  int status = 0;
                                  pid_t got;
                                  do {
                                      got = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
                                  } while (got < 0 && errno == EINTR);
                                  return got != 0;  // finished, or no longer ours to wait for
                              }),
               pids.end());
}

}  // namespace platform
