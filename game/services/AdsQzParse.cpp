// The promotion configuration's two parsers of outside input, the envelope and the XML, with the
// state they fill. Kept apart from the request so the fuzz targets build them alone.

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/services/AdsIds.h"
#include "game/services/AdsQz.h"

namespace {

constexpr const char* kTag = "promo";
// The casts matter because isspace is undefined for negative char values, which non-ASCII bytes
// can be. The result is a view into the caller's characters and must not outlive them.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A decimal integer in the int range, with an optional sign and surrounding white space.
std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    // from_chars accepts a leading minus but no plus, so the plus is removed by hand. The second
    // test rejects "+-5", which would otherwise be read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is not a digit, so the end check is what rejects
    // "12px". The error check covers empty text and values outside int, such as 3000000000.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The words true and false in any letter case, with surrounding white space.
std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    // Only the text is lower-cased, so the word handed in must be lower case already.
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

// All the text inside an element, its children's included, in document order. Walked without
// recursion: the answer is outside input, and a deeply nested one must not exhaust the stack.
std::string InnerText(const pugi::xml_node& node) {
    std::string text;
    pugi::xml_node n = node.first_child();
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
        // Only an element with children is entered; an empty one falls through to the step to its
        // next sibling.
        if (n.type() == pugi::node_element && n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != node && !n.next_sibling()) n = n.parent();
        // The climb above stops at the starting element, so text from its own siblings is never
        // collected. For <a>x<b>y</b>z</a> the walk takes x, enters b for y, climbs back to b,
        // moves on to z, then climbs to a and ends with "xyz".
        if (!n || n == node) break;
        n = n.next_sibling();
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
        // Without a comma, find returns npos and substr takes everything left. "120, -45" gives
        // the pieces "120" and " -45", whose space ParseInt trims. "120,abc" sets x to 120 and
        // leaves y as it was, and "120" alone also changes only x.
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
    // Reached after a failed part too, so the log shows the position actually in force.
    engine::Log::Info(kTag, name + " " + Show(pos));
}

// A value that does not parse leaves field untouched, so the caller's default or an earlier value
// stays and the log names it.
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
    // Stored as it stands, without the trimming that numbers, booleans and identifiers get: white
    // space around a package or file name in the XML becomes part of the value.
    field = text;
    engine::Log::Info(kTag, name + " " + text);
}

// Elements may come in any order. One that is absent leaves the GameQz default, a repeated one
// overwrites the earlier value when it parses, and an unknown name is ignored. Names are matched
// with their letter case.
GameQz ParseAd(const pugi::xml_node& ad) {
    GameQz entry;
    for (pugi::xml_node child : ad.children()) {
        // children() also yields text nodes between the elements; they carry no field.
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

// A test process starts each case as a new process would: nothing applied.
static engine::StaticReset resetAdsQzState([] {
    AdsQz::gameQzManager = GameQzManager();
    AdsQz::rmd.reset();
});

RMD AdsQz::getRMD(const std::string& postRet) {
    // Replaced before anything is parsed, so rmd never mixes two answers. The reference below
    // writes into this stored object, and each return hands the caller a copy of it.
    rmd = RMD();
    RMD& envelope = *rmd;
    engine::Log::Info(kTag, "answer: " + postRet);
    // The last argument turns off exceptions: malformed JSON comes back as a discarded value,
    // which the next line tests for.
    const nlohmann::json body = nlohmann::json::parse(postRet, nullptr, false);
    if (body.is_discarded() || !body.is_object()) return envelope;
    const auto rc = body.find("rc");
    if (rc == body.end()) return envelope;
    // Going through text accepts rc both as the number 0 and as the string "0". A fraction such as
    // 0.0 becomes "0.0", is not an integer, and leaves rc at -1.
    const std::optional<int> code = ParseInt(TextOf(*rc));
    if (!code) return envelope;
    envelope.setRc(*code);
    // The members are read in a fixed order and the first one absent ends the parse, so
    // {"rc":0,"data":"..."} without msg returns rc 0 with data never read.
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
    // Changes go straight into the live configuration in document order, with no rollback. If
    // admobbannerid comes first, then an id of "x", then videoid, the banner identifier has been
    // replaced and the video identifier has not.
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
            // Trim returns a view into value, which ends with this loop pass, so the identifier is
            // copied into a string of its own. An element without text stores an empty identifier.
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
            // Only direct <ad> children count. Each entry is parsed to the end before it is added,
            // and nothing here clears entries that an earlier document, such as the cache, put in.
            for (pugi::xml_node ad : child.children("ad")) m.addGameQz(ParseAd(ad));
        }
    }
    // Unknown elements and unreadable positions or entry fields do not count as failure. Once the
    // root has been accepted, only a bad id makes the result false.
    return true;
}
