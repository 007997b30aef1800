#pragma once
// The stand-in for the phone's operating system as the game's host calls see it: launching other
// applications, view intents (store pages), opening links, and the share sheet.
//
// Contract:
// - Every request is recorded in `requests`, in order, whatever the mode; tests read it.
// - `Record` (the default: headless runs, tests, scripts) stops there. `Desktop` (the windowed game)
//   also opens links with the desktop's opener: a child process started from an argument vector
//   (`opener` followed by the address), never through a shell, and never waited for on the frame.
// - Only http and https addresses are opened, after the store's `market://` links are turned into
//   the store's public web addresses (WebAddressFor, the one place that rule lives). Anything else
//   (file:, javascript:, a bare word, an address with spaces or control characters) is refused with
//   a "host" log line and recorded as refused.
// - No application can be launched on a desktop: CanLaunch answers from `launchable`, empty unless a
//   test or a demo lists some there.
// - The share sheet copies the text to the clipboard (engine::Clipboard) when a window exists.
// Main thread only.

#include <string>
#include <vector>

namespace platform {

class HostBridge {
public:
    enum class Mode { Record, Desktop };

    struct Request {
        std::string kind;    // "open", "view", "share", "refused"
        std::string target;  // the address as asked (view: the URI; share: the text)
        std::string detail;  // open: the address handed to the opener; view: the target package;
                             // share: the subject; refused: the reason
    };

    static Mode mode;                            // reset with the process to Record
    static std::vector<std::string> opener;      // the program and its leading arguments
    static std::vector<std::string> launchable;  // packages that "can be launched" (none on a desktop)
    static std::vector<Request> requests;        // what was asked this process

    // The store's web address for a `market://details?id=X` or `market://search?q=Q` URI; any other
    // text is returned unchanged.
    static std::string WebAddressFor(const std::string& uri);
    // The public store page of an application (also the address sharing hands out).
    static std::string StorePageFor(const std::string& package);
    // Whether `url` is an address the opener may be given: http or https, no spaces, no controls.
    static bool IsWebAddress(const std::string& url);
    // The argument vector the opener is started with for `url`.
    static std::vector<std::string> OpenerArguments(const std::string& url);

    // The platform's open-URL operation: false (and a log line) when refused or not started.
    static bool OpenUrl(const std::string& uri);
    // A view intent for `uri` aimed at the installed application `package`; false when that
    // application cannot be launched.
    static bool StartView(const std::string& uri, const std::string& package);
    static bool CanLaunch(const std::string& package);
    // The share sheet: `text` goes to the clipboard; true when it was copied (or, in Record mode,
    // recorded, which is all a headless run can do with it).
    static bool Share(const std::string& subject, const std::string& text, const std::string& chooserTitle);

    // Collects openers that have finished; with `wait`, waits for all of them (tests).
    static void ReapOpeners(bool wait);

private:
    static bool Spawn(const std::string& url);
};

}  // namespace platform
