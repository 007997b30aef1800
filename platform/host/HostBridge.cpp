#include "platform/host/HostBridge.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "engine/core/Clipboard.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/StaticReset.h"
#include "engine/ui/Button.h"
#include "platform/Widgets.h"
#include "platform/host/HostNotice.h"

extern char** environ;

namespace platform {

HostBridge::Mode HostBridge::mode = HostBridge::Mode::Record;
std::vector<std::string> HostBridge::opener = {"xdg-open"};
std::vector<std::string> HostBridge::launchable;
std::vector<HostBridge::Request> HostBridge::requests;

namespace {

// The open share sheet's canvas belongs to the scene it was opened in: held weakly.
engine::Weak<engine::GameObject>& Sheet() {
    static engine::Weak<engine::GameObject> sheet;
    return sheet;
}

struct Opener {
    pid_t pid;
    std::string url;
};

std::vector<Opener>& Running() {
    static std::vector<Opener> openers;
    return openers;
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

// An application's package name as the store knows it: letters, digits, '_' and '.', nothing else.
// Sibling games' names come from the maker's server, so one that is not a name is not made a link.
bool IsPackageName(std::string_view name) {
    return !name.empty() && name.size() <= 255 && std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || c == '_' || c == '.';
    });
}

// An address as the notice shows it: without its scheme, which only costs room on the line.
std::string Shown(const std::string& url) {
    for (std::string_view scheme : {"https://", "http://"})
        if (StartsWithNoCase(url, scheme)) return url.substr(scheme.size());
    return url;
}

}  // namespace

static engine::StaticReset resetHostBridge([] {
    HostBridge::mode = HostBridge::Mode::Record;
    HostBridge::opener = {"xdg-open"};
    HostBridge::launchable.clear();
    HostBridge::requests.clear();
    // Openers that have finished leave no zombie behind; the rest are the system's once we exit.
    for (const Opener& child : Running()) ::waitpid(child.pid, nullptr, WNOHANG);
    Running().clear();
    Sheet() = nullptr;
});

std::string HostBridge::WebAddressFor(const std::string& uri) {
    constexpr std::string_view details = "market://details?";
    constexpr std::string_view search = "market://search?";
    constexpr std::string_view id = "id=";
    if (StartsWith(uri, details)) {
        const std::string_view query = std::string_view(uri).substr(details.size());
        if (!StartsWith(query, id) || !IsPackageName(query.substr(id.size()))) return uri;
        return std::string(kStoreWeb) + "apps/details?" + std::string(query);
    }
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
        HostNotice::Show("This link cannot be opened.");
        return false;
    }
    requests.push_back({"open", uri, url});
    engine::Log::Info("host", "open " + url);
    if (mode == Mode::Record) {
        HostNotice::Show("Recorded, not opened: " + Shown(url));
        return true;
    }
    if (!Spawn(url)) {
        HostNotice::Show("No browser could be started for this link.");
        return false;
    }
    HostNotice::Show("Opening in your browser: " + Shown(url));
    return true;
}

bool HostBridge::StartView(const std::string& uri, const std::string& package) {
    if (!CanLaunch(package)) return false;
    requests.push_back({"view", uri, package});
    engine::Log::Info("host", "view " + uri + " in " + package);
    HostNotice::Show("Opening the store: " + uri);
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
    const bool copied =
        engine::Clipboard::available() ? engine::Clipboard::SetText(text) : mode == Mode::Record;
    ShowShareSheet(chooserTitle, subject, text, copied && engine::Clipboard::available());
    return copied;
}

void HostBridge::ShowShareSheet(const std::string& title, const std::string& subject, const std::string& text,
                                bool copied) {
    using namespace widgets;
    CloseShareSheet();
    if (!engine::Engine::Instance) return;  // no world to draw it in
    const float width = 900, height = 360;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* panel = ModalPanel(kShareSheet, kSortOrder, title, width, height, &canvas);
    Sheet() = canvas;
    Label(*panel, "txtShareSubject", {0, 100}, {width - 80, 40}, subject, 26, true, kInk,
          engine::TextAnchor::MiddleCenter);
    Box(*panel, "ShareTextBox", {0, 30}, {width - 80, 84}, engine::Color(0.90f, 0.91f, 0.94f, 1));
    Label(*panel, "txtShareText", {0, 30}, {width - 110, 80}, text, 20, false, kInk,
          engine::TextAnchor::MiddleCenter);
    Label(*panel, "txtShareNote", {0, -50}, {width - 80, 36},
          copied ? "Copied to the clipboard: paste it into a message or a post."
                 : "Nothing was copied here: the text above is what would be shared.",
          22, false, kMuted, engine::TextAnchor::MiddleCenter);
    Press(*panel, kShareClose, {0, -125}, "CLOSE", kGrey)->onClick.AddListener([] { CloseShareSheet(); });
}

bool HostBridge::shareSheetOpen() {
    return Sheet().get() != nullptr;
}

void HostBridge::CloseShareSheet() {
    if (engine::GameObject* canvas = Sheet().get()) engine::Destroy(canvas);
    Sheet() = nullptr;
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
    // The opener reads nothing from the game's terminal and prints nothing on its output: without a
    // desktop, xdg-open falls back to text browsers that would take the terminal over. Its errors
    // stay on the game's error stream.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp runs the program itself with this argument vector: the address is one argument and
    // no shell ever reads it.
    const int rc = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        engine::Log::Warning("host",
                             "cannot start " + args.front() + " for " + url + ": " + std::strerror(rc));
        return false;
    }
    Running().push_back({pid, url});
    return true;
}

void HostBridge::ReapOpeners(bool wait) {
    auto& openers = Running();
    openers.erase(std::remove_if(openers.begin(), openers.end(),
                                 [wait](const Opener& child) {
                                     int status = 0;
                                     pid_t got;
                                     do {
                                         got = ::waitpid(child.pid, &status, wait ? 0 : WNOHANG);
                                     } while (got < 0 && errno == EINTR);
                                     if (got == child.pid) Finished(child.url, status);
                                     return got != 0;  // finished, or no longer ours to wait for
                                 }),
                  openers.end());
}

std::size_t HostBridge::runningOpeners() {
    return Running().size();
}

void HostBridge::Finished(const std::string& url, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    // The opener started but found nothing to open the link with (xdg-open's "no method" on a
    // desktop without a browser): the notice said "Opening", so it says this now.
    const std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                              : "signal " + std::to_string(WTERMSIG(status));
    engine::Log::Warning("host", "the link opener could not open " + url + " (" + how + ")");
    HostNotice::Show("No browser could open " + Shown(url));
}

}  // namespace platform
