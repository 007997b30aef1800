#pragma once
// The promotion configuration service: once per process the game asks the maker's server which ad
// identifiers to use, where the promotion buttons go and which of the maker's games to promote. The
// answer is an XML document in a JSON envelope; it is applied at once, cached in "Qz.wat" and its
// pictures are downloaded beside it. At the next start the cache and the pictures on disk are applied
// before the request goes out, so the promotion works without a network.
//
// Everything is static, process-wide state; there is one configuration per process. All of it runs on
// the main thread: the request and the downloads are timed routines that wait on the HTTP client's
// worker (engine/net/HttpClient.h), so a slow, hanging or huge answer never holds up a frame.
//
// Failures are never the player's business: no server, a transfer error, a bad envelope or a bad XML
// each log one line (Info for the network, which is often simply absent) and the cached or built-in
// configuration stays in force.

#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "game/services/GameQzManager.h"
#include "game/services/RMD.h"

namespace engine {
class Behaviour;
}

class AdsQz {
public:
    // The endpoint's path on the server; the scheme and host are a setting of the build
    // (CARDRIVE_PROMO_SERVER) or of the run (cardrive --promo-server).
    static constexpr const char* kServerPath = "/Tellmoor/TellmoorQz";
    static constexpr const char* kCacheFile = "Qz.wat";

    static GameQzManager gameQzManager;  // the applied configuration
    static std::optional<RMD> rmd;       // the envelope of the last answer; none before one
    static bool bTest;                   // sent as the request's test flag; nothing sets it
    static bool bUpdateImageToBtn;       // a picture file was replaced; the display reloads and clears it
    static std::string Server;           // the full endpoint URL

    // Limits of the request (outside input). Tests shorten them.
    static long connectTimeoutMs;       // default 5000
    static long totalTimeoutMs;         // default 15000
    static std::size_t maxAnswerBytes;  // default 1 MiB

    // The endpoint for a scheme and host ("http://127.0.0.1:8642"): that followed by kServerPath.
    static std::string ServerFor(const std::string& schemeAndHost);
    // The built-in scheme and host.
    static std::string DefaultHost();

    // ---- The request ---------------------------------------------------------------------------

    // The display's start-up, once per process (later calls do nothing): applies the cache, then
    // starts getAds on `host`, which owns the request and the downloads that follow.
    static void StartUp(engine::Behaviour& host);
    // A timed routine: sends the request to Server, waits for it, and hands the answer to getAdsRet.
    // A transfer error is logged and ends it; there is no retry in the process.
    static engine::Routine getAds();
    // The request body: compact JSON with the eight members.
    static std::string RequestBody();
    // The language code the request sends, from the desktop's locale (LC_ALL, LC_MESSAGES, LANG).
    static int LanguageCode();
    // The same for a locale name such as "de_DE.UTF-8"; 42 for none or one without a code.
    static int LanguageCodeFor(const std::string& locale);

    // ---- Applying answers ----------------------------------------------------------------------

    // Applies an answer body: the envelope, then (rc 0) the XML; a completely parsed XML is cached
    // and its pictures are downloaded (RyxAds::DownloadImg).
    static void getAdsRet(const std::string& postRet);
    // Parses an answer body into a new RMD, stores it in `rmd` and returns it. A failure ends the
    // parse silently; what was set before it stays (rc stays -1 when the failure is at or before rc).
    static RMD getRMD(const std::string& postRet);
    // Applies a configuration XML to gameQzManager and AdsIds. False when the document is not
    // well-formed, its root is not `game`, or its `id` is not an integer (what came before stays).
    static bool ParseWeaponsXml(const std::string& text);
    // Applies "Qz.wat" and loads the pictures on disk; a missing or broken cache is logged. Returns
    // whether the cache applied completely.
    static bool ApplyCache();
};
