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
//   a "host" log line and recorded as refused. A store link is only made for a package name
//   (letters, digits, '_' and '.'): the sibling games' names come from the maker's server.
// - Every open, view or refusal also shows a HostNotice at the bottom of the window saying what
//   became of the link, in real time, so a screen that froze the game's time still answers.
// - No application can be launched on a desktop: CanLaunch answers from `launchable`, empty unless a
//   test or a demo lists some there.
// - The share sheet copies the text to the clipboard (engine::Clipboard) when a window exists, and
//   shows its own window titled by the chooser's title with the text and what became of it, until
//   its CLOSE button (kShareClose) is pressed. It is drawn whatever the game's time scale, so a
//   frozen results screen still shows the answer.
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

    static constexpr const char* kShareSheet = "ShareSheet";
    static constexpr const char* kShareClose = "btnShareClose";
    static constexpr int kSortOrder = 26;  // above the purchase dialog (25), under the game's messages (30)

    static Mode mode;                            // reset with the process to Record
    static std::vector<std::string> opener;      // the program and its leading arguments
    static std::vector<std::string> launchable;  // packages that "can be launched" (none on a desktop)
    static std::vector<Request> requests;        // what was asked this process

    // The store's web address for a `market://details?id=X` (X a package name) or
    // `market://search?q=Q` URI; any other text is returned unchanged.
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

    static bool shareSheetOpen();
    static void CloseShareSheet();

    // Collects openers that have finished; with `wait`, waits for all of them (tests). One that
    // failed is said in a "host" warning and a notice. The notice calls it every frame it shows.
    static void ReapOpeners(bool wait);
    // Openers started and not yet collected.
    static std::size_t runningOpeners();

private:
    static bool Spawn(const std::string& url);
    static void Finished(const std::string& url, int status);
    static void ShowShareSheet(const std::string& title, const std::string& subject, const std::string& text,
                               bool copied);
};

}  // namespace platform
