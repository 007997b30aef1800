#include "game/services/AdsQz.h"

#include <pugixml.hpp>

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

bool startedUp = false;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A decimal integer in the int range, with an optional sign and surrounding white space.
std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The words true and false in any letter case, with surrounding white space.
std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    auto is = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (is("true")) return true;
    if (is("false")) return false;
    return std::nullopt;
}

// All the text inside an element, its children's included, in document order.
std::string InnerText(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
        else if (n.type() == pugi::node_element)
            text += InnerText(n);
    }
    return text;
}

std::string Show(const engine::Vector2& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

// "x, y": x then y parsed in turn into `pos`; a part that is not an integer stops there, with what
// was parsed before it kept; parts after the second are ignored.
void ParsePosition(const std::string& name, const std::string& text, engine::Vector2& pos) {
    std::string_view rest = text;
    for (int part = 0; part < 2; ++part) {
        const std::size_t comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        const std::optional<int> value = ParseInt(piece);
        if (!value) {
            engine::Log::Info(kTag, name + ": \"" + std::string(piece) + "\" is not an integer");
            break;
        }
        (part == 0 ? pos.x : pos.y) = static_cast<float>(*value);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    engine::Log::Info(kTag, name + " " + Show(pos));
}

void ReadInt(const std::string& name, const std::string& text, int& field) {
    if (const std::optional<int> v = ParseInt(text)) {
        field = *v;
        engine::Log::Info(kTag, name + " " + std::to_string(*v));
    } else {
        engine::Log::Info(kTag, name + ": \"" + text + "\" is not an integer; kept " + std::to_string(field));
    }
}

void ReadBool(const std::string& name, const std::string& text, bool& field) {
    if (const std::optional<bool> v = ParseBool(text)) {
        field = *v;
        engine::Log::Info(kTag, name + " " + (*v ? "true" : "false"));
    } else {
        engine::Log::Info(
            kTag, name + ": \"" + text + "\" is not true or false; kept " + (field ? "true" : "false"));
    }
}

void ReadText(const std::string& name, const std::string& text, std::string& field) {
    field = text;
    engine::Log::Info(kTag, name + " " + text);
}

GameQz ParseAd(const pugi::xml_node& ad) {
    GameQz entry;
    for (pugi::xml_node child : ad.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string name = child.name();
        const std::string text = InnerText(child);
        if (name == "adtype")
            ReadInt(name, text, entry.adtype);
        else if (name == "name")
            ReadText(name, text, entry.name);
        else if (name == "package")
            ReadText(name, text, entry.package);
        else if (name == "img")
            ReadText(name, text, entry.img);
        else if (name == "filename")
            ReadText(name, text, entry.filename);
        else if (name == "MenuShow")
            ReadBool(name, text, entry.bMenuShow);
        else if (name == "StoreShow")
            ReadBool(name, text, entry.bStoreShow);
        else if (name == "PlayShow")
            ReadBool(name, text, entry.bPlayShow);
        else if (name == "ExitShow")
            ReadBool(name, text, entry.bExitShow);
        else if (name == "showinterval")
            ReadInt(name, text, entry.showinterval);
        else if (name == "showcount")
            ReadInt(name, text, entry.showcount);
    }
    return entry;
}

// A JSON member's text: a string's own characters, any other value as JSON text.
std::string TextOf(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

GameQzManager AdsQz::gameQzManager;
std::optional<RMD> AdsQz::rmd;
bool AdsQz::bTest = false;
bool AdsQz::bUpdateImageToBtn = false;
std::string AdsQz::Server = AdsQz::ServerFor(CARDRIVE_PROMO_SERVER);
long AdsQz::connectTimeoutMs = kConnectTimeoutMs;
long AdsQz::totalTimeoutMs = kTotalTimeoutMs;
std::size_t AdsQz::maxAnswerBytes = kMaxAnswerBytes;

// A test process starts each case as a new process would: nothing applied, nothing asked yet.
static engine::StaticReset resetAdsQz([] {
    AdsQz::gameQzManager = GameQzManager();
    AdsQz::rmd.reset();
    AdsQz::bTest = false;
    AdsQz::bUpdateImageToBtn = false;
    AdsQz::Server = AdsQz::ServerFor(CARDRIVE_PROMO_SERVER);
    AdsQz::connectTimeoutMs = kConnectTimeoutMs;
    AdsQz::totalTimeoutMs = kTotalTimeoutMs;
    AdsQz::maxAnswerBytes = kMaxAnswerBytes;
    startedUp = false;
});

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
        if (value && *value) return LanguageCodeFor(value);
    }
    return LanguageCodeFor("");
}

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
    if (lang == "zh") {
        if (region == "CN" || region == "SG" || locale.find("Hans") != std::string::npos) return 40;
        if (region == "TW" || region == "HK" || region == "MO" || locale.find("Hant") != std::string::npos)
            return 41;
        return 6;
    }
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
    if (envelope.rc != 0) return;
    const std::string xml = TextOf(envelope.data);
    if (!ParseWeaponsXml(xml)) return;
    const std::string cache = FileManager::PathForFile(kCacheFile);
    if (!cache.empty() && !FileManager::SaveNativeFile(xml, cache)) return;
    RyxAds::DownloadImg();
}

RMD AdsQz::getRMD(const std::string& postRet) {
    rmd = RMD();
    RMD& envelope = *rmd;
    engine::Log::Info(kTag, "answer: " + postRet);
    const nlohmann::json body = nlohmann::json::parse(postRet, nullptr, false);
    if (body.is_discarded() || !body.is_object()) return envelope;
    const auto rc = body.find("rc");
    if (rc == body.end()) return envelope;
    const std::optional<int> code = ParseInt(TextOf(*rc));
    if (!code) return envelope;
    envelope.setRc(*code);
    const auto msg = body.find("msg");
    if (msg == body.end()) return envelope;
    envelope.setMsg(TextOf(*msg));
    const auto data = body.find("data");
    if (data == body.end()) return envelope;
    envelope.setData(*data);
    return envelope;
}

bool AdsQz::ParseWeaponsXml(const std::string& text) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        engine::Log::Info(kTag, std::string("the promotion configuration is not XML: ") +
                                    parsed.description() + " at offset " + std::to_string(parsed.offset));
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "game") {
        engine::Log::Info(kTag, std::string("the promotion configuration's root is <") + root.name() +
                                    ">, not <game>: nothing applied");
        return false;
    }
    GameQzManager& m = gameQzManager;
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string name = child.name();
        const std::string value = InnerText(child);
        if (name == "id") {
            const std::optional<int> id = ParseInt(value);
            if (!id) {
                engine::Log::Info(kTag, "id \"" + value + "\" is not an integer: the rest is not applied");
                return false;
            }
            m.id = *id;
            engine::Log::Info(kTag, "id " + std::to_string(*id));
        } else if (name == "admobbannerid") {
            AdsIds::admobBannerId = std::string(Trim(value));
            engine::Log::Info(kTag, "admobbannerid " + AdsIds::admobBannerId);
        } else if (name == "admobfullid") {
            AdsIds::admobFullId = std::string(Trim(value));
        } else if (name == "videoid") {
            AdsIds::videoId = std::string(Trim(value));
        } else if (name == "chartboostappid") {
            AdsIds::chartboostAppId = std::string(Trim(value));
        } else if (name == "chartboostappsign") {
            AdsIds::chartboostAppSign = std::string(Trim(value));
        } else if (name == "MenuShowPos") {
            ParsePosition(name, value, m.menuShowPos);
        } else if (name == "StoreShowPos") {
            ParsePosition(name, value, m.storeShowPos);
        } else if (name == "PlayShowPos") {
            ParsePosition(name, value, m.playShowPos);
        } else if (name == "ExitShowPos") {
            ParsePosition(name, value, m.exitShowPos);
        } else if (name == "ads") {
            for (pugi::xml_node ad : child.children("ad")) m.addGameQz(ParseAd(ad));
        }
    }
    return true;
}

bool AdsQz::ApplyCache() {
    const std::string path = FileManager::PathForFile(kCacheFile);
    if (path.empty()) return false;
    std::error_code ec;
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
    gameQzManager.loadTextures();
    return true;
}
