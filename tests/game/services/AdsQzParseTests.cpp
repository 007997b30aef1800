// The promotion configuration's envelope, XML and request, applied to the process-wide AdsQz state
// of a fresh game process per case.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/GameR.h"
#include "game/services/AdsIds.h"
#include "game/services/AdsQz.h"
#include "tests/game/services/PromoFixture.h"

namespace {

// Feeds answer texts to AdsQz and checks what they leave in its shared state. Cases enter at three
// levels: getRMD for the JSON envelope, ParseWeaponsXml for the XML inside it, and getAdsRet for
// an answer that goes through both. The results land in AdsQz::gameQzManager, AdsQz::rmd and the
// AdsIds strings, which are static and keep their values between calls, so a loop that reuses a
// field puts it back first. Elements take effect as they are read, which is why a failure part way
// leaves the earlier ones applied.
class AdsQzParse : public PromoFixture {
protected:
    void SetUp() override { Open(/*inMemory=*/true); }
    // A reference to the live state, so cases can also write through it to restore a default or
    // prepare an entry.
    static GameQzManager& m() { return AdsQz::gameQzManager; }
};

// Wraps the text in the one root element the parser accepts. Nothing is escaped, so callers can
// pass markup.
std::string Game(const std::string& inner) {
    return "<game>" + inner + "</game>";
}

// The package is what identifies an entry in the list; further elements follow it inside the same
// ad.
std::string Ad(const std::string& package, const std::string& more = "") {
    return "<ad><package>" + package + "</package>" + more + "</ad>";
}

// ---- Before anything is applied ------------------------------------------------------------------

TEST_F(AdsQzParse, StartsWithTheBuiltInConfigurationAndAsksAsVersionMinusOne) {
    EXPECT_EQ(m().id, -1);
    EXPECT_EQ(m().menuShowPos, engine::Vector2(25, 25));
    EXPECT_EQ(m().storeShowPos, engine::Vector2(0, 410));
    EXPECT_EQ(m().playShowPos, engine::Vector2(0, 410));
    EXPECT_EQ(m().exitShowPos, engine::Vector2(0, 410));
    EXPECT_TRUE(m().gameQzS.empty());
    // Empty until the first envelope is read, which tells "no answer yet" apart from a failed one.
    EXPECT_FALSE(AdsQz::rmd.has_value());
    EXPECT_EQ(AdsQz::Server, AdsQz::DefaultHost() + "/Tellmoor/TellmoorQz");

    // Set before the request is built, because the body takes the package name at the time of the
    // call.
    GameR::packageName = "com.korvane.cardrive";
    const nlohmann::json body = nlohmann::json::parse(AdsQz::RequestBody());
    ASSERT_TRUE(body.is_object());
    // Pins the whole set of members, so an extra one fails here. The numbers travel as strings,
    // apart from Language.
    EXPECT_EQ(body.size(), 8u);
    EXPECT_EQ(body["ServerVersion"], "1");
    EXPECT_EQ(body["AppVersion"], "1");
    EXPECT_EQ(body["ApiLevel"], "16");
    EXPECT_EQ(body["PackageName"], "com.korvane.cardrive");
    // Only the type is checked, since the value depends on the locale of the machine running the
    // test.
    EXPECT_TRUE(body["Language"].is_number_integer());
    EXPECT_EQ(body["Platform"], "Android");
    EXPECT_EQ(body["AdsQzVersion"], "-1");
    EXPECT_EQ(body["Test"], "False");
    // Compact: no white space between members.
    EXPECT_EQ(AdsQz::RequestBody().find(' '), std::string::npos);

    // An applied configuration feeds the next request: once id 7 is read, the body reports version
    // "7" in place of "-1".
    ASSERT_TRUE(AdsQz::ParseWeaponsXml(Game("<id>7</id>")));
    EXPECT_EQ(nlohmann::json::parse(AdsQz::RequestBody())["AdsQzVersion"], "7");
}

TEST_F(AdsQzParse, LanguageCodesFollowTheLocale) {
    const struct {
        const char* locale;
        int code;
    } rows[] = {
        {"en_GB.UTF-8", 10}, {"de_DE.UTF-8", 15}, {"fr", 14}, {"pt_BR", 28}, {"nb_NO.UTF-8", 26},
        {"zh_CN.UTF-8", 40}, {"zh_TW", 41},       {"zh", 6},  {"sr_RS", 31}, {"uk_UA", 38},
        {"C", 42},           {"POSIX", 42},       {"", 42},   {"xx_YY", 42}, {"vi_VN", 39},
    };
    // The encoding after the dot plays no part, and a bare language such as "fr" is enough.
    // Chinese depends on the region: zh_CN gives 40, zh_TW 41 and zh alone 6. Unknown, empty, "C"
    // and "POSIX" locales all fall back to 42.
    for (const auto& row : rows) EXPECT_EQ(AdsQz::LanguageCodeFor(row.locale), row.code) << row.locale;
}

// ---- The envelope --------------------------------------------------------------------------------

TEST_F(AdsQzParse, EnvelopeFieldsAreSetInOrderUntilTheFirstFailure) {
    const struct {
        const char* body;
        int rc;
        const char* msg;
        bool hasData;
    } rows[] = {
        {R"({"rc":0,"msg":"ok","data":"<game/>"})", 0, "ok", true},
        {R"({"rc":"0","msg":"ok","data":"<game/>"})", 0, "ok", true},  // rc as a string
        {R"({"rc":1,"msg":"later","data":""})", 1, "later", true},
        {R"({"rc":" 2 ","msg":"x","data":""})", 2, "x", true},
        {R"({"rc":0,"msg":5,"data":""})", 0, "5", true},          // msg is the member's text
        {R"({"rc":0})", 0, "", false},                            // fails at msg: rc stays set
        {R"({"rc":0,"msg":"m"})", 0, "m", false},                 // fails at data
        {R"({"msg":"m","data":""})", -1, "", false},              // no rc
        {R"({"rc":"zero","msg":"m","data":""})", -1, "", false},  // rc not an integer
        {R"({"rc":1.5,"msg":"m","data":""})", -1, "", false},
        {R"({"rc":true,"msg":"m","data":""})", -1, "", false},
        {R"([0,"m",""])", -1, "", false},
        {"not json at all", -1, "", false},
        {"", -1, "", false},
    };
    for (const auto& row : rows) {
        // The fields are taken in the order rc, msg, data, starting from -1, an empty text and
        // null. With {"rc":0,"msg":"m"} the first two are set and data stays null; without rc, the
        // msg that is present is not taken either.
        const RMD r = AdsQz::getRMD(row.body);
        EXPECT_EQ(r.rc, row.rc) << row.body;
        EXPECT_EQ(r.msg, row.msg) << row.body;
        // An empty string still counts as data; only a missing or unread member is null.
        EXPECT_EQ(!r.data.is_null(), row.hasData) << row.body;
        // The result is stored for failed bodies too, so the stored envelope describes the latest
        // answer, not the latest good one.
        ASSERT_TRUE(AdsQz::rmd.has_value());
        EXPECT_EQ(AdsQz::rmd->rc, row.rc) << "getRMD stores what it returns";
    }
}

TEST_F(AdsQzParse, OnlyAnAnswerWithRcZeroIsApplied) {
    AdsQz::getAdsRet(R"({"rc":1,"msg":"busy","data":"<game><id>4</id></game>"})");
    // The id of 4 in the refused answer is not applied, so the built-in -1 stays.
    EXPECT_EQ(m().id, -1);
    // An rc sent as the string "0" is accepted like the number.
    AdsQz::getAdsRet(R"({"rc":"0","msg":"ok","data":"<game><id>4</id></game>"})");
    EXPECT_EQ(m().id, 4);
    // data that is not a string is no XML.
    AdsQz::getAdsRet(R"({"rc":0,"msg":"ok","data":{"id":9}})");
    EXPECT_EQ(m().id, 4);
}

// ---- The XML -------------------------------------------------------------------------------------

TEST_F(AdsQzParse, PositionsParseXThenYAndStopAtABadPart) {
    const struct {
        const char* text;
        engine::Vector2 expected;
    } rows[] = {
        {"40, 300", {40, 300}}, {"40", {40, 25}},                       // no second part: y unchanged
        {"a,300", {25, 25}},                                            // bad first part: unchanged
        {"40,b", {40, 25}},                                             // what came before the bad part stays
        {"1,2,3", {1, 2}},                                              // parts after the second are ignored
        {" -5 ,\t7 ", {-5, 7}}, {"", {25, 25}},   {"4.5,6", {25, 25}},  // not an integer
    };
    for (const auto& row : rows) {
        // Restores the default before each row, since the parts a row does not set keep what the
        // row before it left. For "40,b" x becomes 40 and y stays at 25.
        m().menuShowPos = {25, 25};
        // A bad position costs only its own value: the parse still reports success.
        EXPECT_TRUE(AdsQz::ParseWeaponsXml(Game(std::string("<MenuShowPos>") + row.text + "</MenuShowPos>")));
        EXPECT_EQ(m().menuShowPos, row.expected) << "\"" << row.text << "\"";
    }
    ASSERT_TRUE(AdsQz::ParseWeaponsXml(Game(
        "<StoreShowPos>1,2</StoreShowPos><PlayShowPos>3,4</PlayShowPos><ExitShowPos>5,6</ExitShowPos>")));
    EXPECT_EQ(m().storeShowPos, engine::Vector2(1, 2));
    EXPECT_EQ(m().playShowPos, engine::Vector2(3, 4));
    EXPECT_EQ(m().exitShowPos, engine::Vector2(5, 6));
}

TEST_F(AdsQzParse, BooleansAreTrueOrFalseInAnyCase) {
    const struct {
        const char* text;
        bool menu;   // bMenuShow, default true
        bool store;  // bStoreShow, default false
    } rows[] = {
        {"TRUE", true, true},    {"yes", true, false},  // not a boolean: both defaults stay
        {"False", false, false}, {" tRuE ", true, true}, {"1", true, false}, {"", true, false},
    };
    for (const auto& row : rows) {
        // Entries outlive a parse, so the list is emptied to leave just this row's ad.
        m().gameQzS.clear();
        const std::string t = row.text;
        // The same text goes to two flags with opposite defaults. "yes" therefore gives true and
        // false, which shows that it was ignored and not read as either value.
        ASSERT_TRUE(AdsQz::ParseWeaponsXml(Game(
            "<ads>" + Ad("p", "<MenuShow>" + t + "</MenuShow><StoreShow>" + t + "</StoreShow>") + "</ads>")));
        ASSERT_EQ(m().gameQzS.size(), 1u);
        EXPECT_EQ(m().gameQzS[0].bMenuShow, row.menu) << row.text;
        EXPECT_EQ(m().gameQzS[0].bStoreShow, row.store) << row.text;
    }
}

TEST_F(AdsQzParse, AnAdReadsEveryFieldAndLosesOnlyABadValue) {
    ASSERT_TRUE(AdsQz::ParseWeaponsXml(
        Game("<ads><ad><adtype>1</adtype><name> Sky </name><package>com.korvane.siblingone</package>"
             "<img>http://h/p.png</img><filename>dir/p.png</filename><PlayShow>false</PlayShow>"
             "<ExitShow>true</ExitShow><showinterval>soon</showinterval><showcount>5</showcount>"
             "<unknown>x</unknown></ad><note/></ads>")));
    // The note element beside the ad makes no entry, and the unknown element inside the ad does
    // not spoil it.
    ASSERT_EQ(m().gameQzS.size(), 1u);
    const GameQz& g = m().gameQzS[0];
    EXPECT_EQ(g.adtype, 1);
    EXPECT_EQ(g.name, " Sky ");  // taken as is
    EXPECT_EQ(g.package, "com.korvane.siblingone");
    EXPECT_EQ(g.img, "http://h/p.png");
    EXPECT_EQ(g.filename, "dir/p.png");
    // MenuShow and StoreShow are absent from this ad, so these two checks read the defaults: true
    // for the menu, false for the store.
    EXPECT_TRUE(g.bMenuShow);
    EXPECT_FALSE(g.bStoreShow);
    EXPECT_FALSE(g.bPlayShow);
    EXPECT_TRUE(g.bExitShow);
    EXPECT_EQ(g.showinterval, 180);  // "soon" is lost, the rest is read
    EXPECT_EQ(g.showcount, 5);
    EXPECT_EQ(g.hasShowCount, 0);
    EXPECT_EQ(g.texture, nullptr);
}

TEST_F(AdsQzParse, ADuplicatePackageKeepsOnlyTheLaterEntryAtTheEnd) {
    // The packages arrive as a, b, a. The second a removes the first and is appended, which leaves
    // b, a.
    ASSERT_TRUE(AdsQz::ParseWeaponsXml(
        Game("<ads>" + Ad("a", "<name>first</name>") + Ad("b") + Ad("a", "<name>second</name>") + "</ads>")));
    ASSERT_EQ(m().gameQzS.size(), 2u);
    EXPECT_EQ(m().gameQzS[0].package, "b");
    EXPECT_EQ(m().gameQzS[1].package, "a");
    EXPECT_EQ(m().gameQzS[1].name, "second");

    // A replaced entry loses its picture and its full-screen count; entries of earlier
    // configurations stay when a later one does not name them.
    m().gameQzS[1].hasShowCount = 2;
    // Gives the entry a picture and a count that no XML supplies, so their loss shows that the
    // entry was rebuilt rather than updated.
    m().gameQzS[1].texture = std::make_shared<engine::Picture>("p", 1, 1);
    // The list is b, a before this parse. The new a replaces the old one at the end, c follows,
    // and b stays because nothing names it, giving b, a, c.
    ASSERT_TRUE(AdsQz::ParseWeaponsXml(Game("<ads>" + Ad("a") + Ad("c") + "</ads>")));
    ASSERT_EQ(m().gameQzS.size(), 3u);
    EXPECT_EQ(m().gameQzS[0].package, "b");
    EXPECT_EQ(m().gameQzS[1].package, "a");
    EXPECT_EQ(m().gameQzS[1].hasShowCount, 0);
    EXPECT_EQ(m().gameQzS[1].texture, nullptr);
    EXPECT_EQ(m().gameQzS[2].package, "c");
}

TEST_F(AdsQzParse, IdentifiersAreTrimmedAndTheRewardUnitIsNeverReplaced) {
    // Kept before the parse, so the check at the end compares with the built-in value without
    // spelling it out.
    const std::string reward = AdsIds::admobRewardId;
    // The wrongly cased AdmobFullId comes after the right one; if case were ignored, it would
    // overwrite "full".
    ASSERT_TRUE(AdsQz::ParseWeaponsXml(Game(
        "<admobbannerid>  ca-app-pub-1111111111111111/2222222222 \n</admobbannerid>"
        "<admobfullid>full</admobfullid><videoid> 1234567 </videoid><chartboostappid>cb</chartboostappid>"
        "<chartboostappsign>sign</chartboostappsign><admobrewardid>nope</admobrewardid>"
        "<AdmobFullId>wrong case</AdmobFullId>")));
    EXPECT_EQ(AdsIds::admobBannerId, "ca-app-pub-1111111111111111/2222222222");
    EXPECT_EQ(AdsIds::admobFullId, "full");
    EXPECT_EQ(AdsIds::videoId, "1234567");
    EXPECT_EQ(AdsIds::chartboostAppId, "cb");
    EXPECT_EQ(AdsIds::chartboostAppSign, "sign");
    EXPECT_EQ(AdsIds::admobRewardId, reward);
}

TEST_F(AdsQzParse, ABadIdStopsTheParseAfterWhatCameBefore) {
    // Unlike a bad position or interval, a bad id ends the whole parse with false. The videoid
    // before it is kept, while the position and the ad after it are not applied, so the order of
    // the elements decides what survives.
    EXPECT_FALSE(AdsQz::ParseWeaponsXml(Game(
        "<videoid>7654321</videoid><id>v2</id><MenuShowPos>1,1</MenuShowPos><ads>" + Ad("x") + "</ads>")));
    EXPECT_EQ(AdsIds::videoId, "7654321");
    EXPECT_EQ(m().id, -1);
    EXPECT_EQ(m().menuShowPos, engine::Vector2(25, 25));
    EXPECT_TRUE(m().gameQzS.empty());
}

TEST_F(AdsQzParse, AnotherRootOrBrokenXmlAppliesNothing) {
    const char* rows[] = {
        "<config><id>3</id></config>",
        "<Game><id>3</id></Game>",  // names are case-sensitive
        "<game><id>3</id>",         // not well-formed
        "",
        "just text",
    };
    for (const char* row : rows) {
        EXPECT_FALSE(AdsQz::ParseWeaponsXml(row)) << row;
        // Each row carries the id 3 or none at all, so an id other than -1 would mean that a
        // rejected text was applied.
        EXPECT_EQ(m().id, -1) << row;
    }
}

TEST_F(AdsQzParse, TextIsReadAcrossNestedElementsAndDeepNestingIsSafe) {
    // The text pieces are joined in document order, through child elements and CDATA alike:
    // "com.", "korvane" and ".x" make the package, and a, b, c, d make the name.
    ASSERT_TRUE(
        AdsQz::ParseWeaponsXml(Game("<ads><ad><package>com.<b>korvane</b><![CDATA[.x]]></package>"
                                    "<name>a<i>b<u>c</u></i>d</name></ad></ads>")));
    ASSERT_EQ(m().gameQzS.size(), 1u);
    EXPECT_EQ(m().gameQzS[0].package, "com.korvane.x");
    EXPECT_EQ(m().gameQzS[0].name, "abcd");

    // Nesting far deeper than any stack would hold one frame per level.
    std::string deep = "<game><id>";
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    // The number sits at the innermost level, so an id of 12 is found only if the whole depth is
    // walked. The closing tags below must match the opening ones in number, or the text would be
    // rejected as not well-formed.
    deep += "12";
    for (int i = 0; i < 200000; ++i) deep += "</a>";
    deep += "</id></game>";
    EXPECT_TRUE(AdsQz::ParseWeaponsXml(deep));
    EXPECT_EQ(m().id, 12);
}

}  // namespace
