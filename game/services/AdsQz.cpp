/*
 * Fetches the promotion configuration once per process and turns it into applied state. StartUp
 * applies the cached document and then starts getAds, which posts the request, waits without
 * blocking the frame and passes a successful body to getAdsRet. From there getRMD opens the
 * envelope, ParseWeaponsXml applies the XML, and a completely applied document becomes the next
 * start's cache before its pictures are downloaded. The cache has to come before the request,
 * because the request body reports gameQzManager.id, which the cache may have set.
 */
#include "game/services/AdsQz.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/net/HttpClient.h"
#include "game/core/GameR.h"
#include "game/services/AdsIds.h"
#include "game/services/FileManager.h"
#include "game/services/RyxAds.h"

#ifndef CARDRIVE_PROMO_SERVER
#define CARDRIVE_PROMO_SERVER "http://127.0.0.1:8642"
#endif

namespace {

constexpr const char* kTag = "promo";
constexpr long kConnectTimeoutMs = 5000;
constexpr long kTotalTimeoutMs = 15000;
constexpr std::size_t kMaxAnswerBytes = 1024u * 1024u;

// Set by the first StartUp and cleared only by the static reset, so a display that starts again in
// the same process neither reapplies the cache nor sends a second request.
bool startedUp = false;

// A JSON member's text: a string's own characters, any other value as JSON text.
std::string TextOf(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

bool AdsQz::bTest = false;
bool AdsQz::bUpdateImageToBtn = false;
// ServerFor needs only the macro and a constexpr path, so this initialiser does not depend on the
// static objects of other source files being constructed first.
std::string AdsQz::Server = AdsQz::ServerFor(CARDRIVE_PROMO_SERVER);
long AdsQz::connectTimeoutMs = kConnectTimeoutMs;
long AdsQz::totalTimeoutMs = kTotalTimeoutMs;
std::size_t AdsQz::maxAnswerBytes = kMaxAnswerBytes;

// A test process starts each case as a new process would: nothing applied, nothing asked yet.
static engine::StaticReset resetAdsQz([] {
    AdsQz::bTest = false;
    AdsQz::bUpdateImageToBtn = false;
    AdsQz::Server = AdsQz::ServerFor(CARDRIVE_PROMO_SERVER);
    AdsQz::connectTimeoutMs = kConnectTimeoutMs;
    AdsQz::totalTimeoutMs = kTotalTimeoutMs;
    AdsQz::maxAnswerBytes = kMaxAnswerBytes;
    startedUp = false;
});

// Strips every trailing slash before adding kServerPath, which begins with one, so "host", "host/"
// and "host//" all give the same URL.
std::string AdsQz::ServerFor(const std::string& schemeAndHost) {
    std::string base = schemeAndHost;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + kServerPath;
}

std::string AdsQz::DefaultHost() {
    return CARDRIVE_PROMO_SERVER;
}

// ---- The request -------------------------------------------------------------------------------

void AdsQz::StartUp(engine::Behaviour& host) {
    if (startedUp) return;
    startedUp = true;
    ApplyCache();
    host.StartCoroutine(getAds(), "getAds");
}

engine::Routine AdsQz::getAds() {
    engine::net::HttpRequest request;
    request.url = Server;
    request.method = engine::net::HttpRequest::Method::Post;
    request.body = RequestBody();
    request.connectTimeoutMs = connectTimeoutMs;
    request.totalTimeoutMs = totalTimeoutMs;
    request.maxBytes = maxAnswerBytes;
    engine::Log::Info(kTag, "asking " + Server + " for the promotion configuration: " + request.body);
    // The log line above reads request.body, so it has to stay ahead of this move.
    auto transfer = engine::net::HttpTransfer::Start(std::move(request));
    // The wait holds a plain pointer: the transfer lives in this frame, and g++ 12 may destroy the
    // temporaries of a co_await expression twice (a captured shared_ptr would be released early).
    engine::net::HttpTransfer* inFlight = transfer.get();
    co_await engine::WaitUntil([inFlight] { return inFlight->done(); });

    const engine::net::HttpResult& result = transfer->result();
    if (!result.ok) {
        // Often simply no network: the cached or built-in configuration stays, and so does the game.
        engine::Log::Info(kTag, "no promotion configuration from " + Server + ": " + result.error);
        co_return;
    }
    getAdsRet(result.body);
}

std::string AdsQz::RequestBody() {
    // Each inner list is a pair that begins with a string, which is what makes the JSON library
    // build an object instead of an array of arrays; a new entry must keep that shape. Language
    // goes out as a number, while the configuration id is turned into a string: id 7 is sent as
    // "7".
    const nlohmann::json body = {
        {"ServerVersion", "1"},
        {"AppVersion", "1"},
        {"ApiLevel", "16"},
        {"PackageName", GameR::packageName},
        {"Language", LanguageCode()},
        {"Platform", "Android"},
        {"AdsQzVersion", std::to_string(gameQzManager.id)},
        {"Test", bTest ? "True" : "False"},
    };
    return body.dump();
}

int AdsQz::LanguageCode() {
    // The POSIX order of precedence for messages: LC_ALL, then LC_MESSAGES, then LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable is passed over like an unset one, but the first one with text decides
        // even if it names no known language: LC_ALL=C with LANG=de_DE gives 42, not 15.
        if (value && *value) return LanguageCodeFor(value);
    }
    return LanguageCodeFor("");
}

// Takes the leading letters as the language in lower case and the letters after '_' or '-' as the
// region in upper case; anything else ends a part. "de_DE.UTF-8" splits into "de" and "DE" and
// gives 15.
int AdsQz::LanguageCodeFor(const std::string& locale) {
    std::string lang, region;
    std::size_t i = 0;
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i++])));
    if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
        ++i;
        while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
            region += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i++])));
    }
    // Chinese is the one language whose code depends on region or script. The script is searched
    // in the original text, with its letter case, because region has been upper-cased: "zh-Hant"
    // yields region "HANT" and still gives 41 through the search. "zh_CN" gives 40 and plain "zh"
    // gives 6.
    if (lang == "zh") {
        if (region == "CN" || region == "SG" || locale.find("Hans") != std::string::npos) return 40;
        if (region == "TW" || region == "HK" || region == "MO" || locale.find("Hant") != std::string::npos)
            return 41;
        return 6;
    }
    // Several spellings may share a value, as "he" and "iw" do. The whole language part is
    // compared, so "fil" does not match "fi" and ends at 42.
    static const std::pair<const char*, int> codes[] = {
        {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"cs", 7},  {"da", 8},
        {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16},
        {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22},
        {"ko", 23}, {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"nn", 26}, {"pl", 27}, {"pt", 28},
        {"ro", 29}, {"ru", 30}, {"sh", 31}, {"sr", 31}, {"hr", 31}, {"bs", 31}, {"sk", 32}, {"sl", 33},
        {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
    };
    for (const auto& [code, value] : codes)
        if (lang == code) return value;
    return 42;
}

// ---- Applying answers --------------------------------------------------------------------------

void AdsQz::getAdsRet(const std::string& postRet) {
    const RMD envelope = getRMD(postRet);
    engine::Log::Info(kTag, "rc " + std::to_string(envelope.rc) + ", msg " + envelope.msg + ", data " +
                                TextOf(envelope.data));
    // An envelope that failed at or before rc still holds -1, so this one test stops both
    // malformed answers and those the server marks as unsuccessful.
    if (envelope.rc != 0) return;
    const std::string xml = TextOf(envelope.data);
    // A document that fails partway keeps what it already changed in memory but is not saved, so
    // the previous cache file survives for the next start.
    if (!ParseWeaponsXml(xml)) return;
    const std::string cache = FileManager::PathForFile(kCacheFile);
    // An empty path means there is nowhere to save; the pictures are then still requested. A save
    // that was tried and failed ends here, without downloads.
    if (!cache.empty() && !FileManager::SaveNativeFile(xml, cache)) return;
    RyxAds::DownloadImg();
}

bool AdsQz::ApplyCache() {
    const std::string path = FileManager::PathForFile(kCacheFile);
    if (path.empty()) return false;
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined reads as not existing
    // and is reported as a missing cache.
    if (!std::filesystem::exists(path, ec)) {
        engine::Log::Info(kTag, "no promotion cache yet");
        return false;
    }
    std::string error;
    const std::optional<std::vector<std::uint8_t>> bytes = FileManager::ReadFile(path, error);
    if (!bytes) {
        engine::Log::Info(kTag, "no promotion cache: " + error);
        return false;
    }
    if (!ParseWeaponsXml(std::string(bytes->begin(), bytes->end()))) {
        engine::Log::Info(kTag, "the promotion cache " + path + " did not apply completely");
        return false;
    }
    // Pictures are loaded only after a complete parse. When a bad id stops the parse, the values
    // applied before it remain, but this step is skipped.
    gameQzManager.loadTextures();
    return true;
}
