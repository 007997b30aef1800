// The daily sign-in driven the way a player drives it, with the wall clock moved by hand: the four
// rewards 24 hours apart, the countdown, a skipped day, a clock set back, a damaged save, and the
// panel after the fourth claim.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "game/store/Sign.h"
#include "game/ui/StoreEntry.h"
#include "tests/game/RewardFixture.h"

using engine::GameObject;
using engine::PlayerPrefs;
using namespace std::chrono_literals;

namespace {

class SignTest : public RewardFixture {
protected:
    // Builds the panel; `before` runs after the fields are set and before Sign wakes (and loads).
    void Build(const std::function<void()>& before = {}) {
        engine::BuildScope scope;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>()->Stretch();
        sign = canvas->AddComponent<Sign>();
        root = GameObject::Create("Sign", &canvas->transform());
        root->AddComponent<engine::RectTransform>()->Stretch();
        sign->UIRoot = root;
        sign->btnSign = Widget<engine::Button>("btnSign", -200);
        sign->btnClose = Widget<engine::Button>("btnClose", 200);
        sign->txtNextSginTime = Widget<engine::Text>("txtNextSginTime", 0);
        for (int i = 0; i < Sign::kRewards; ++i) {
            sign->Geteds.push_back(Mark("Geteds" + std::to_string(i)));
            sign->Dues.push_back(Mark("Dues" + std::to_string(i)));
            sign->Locks.push_back(Mark("Locks" + std::to_string(i)));
        }
        if (before) before();
    }
    template <class T>
    T* Widget(const std::string& name, float x) {
        GameObject* go = GameObject::Create(name, &root->transform());
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->anchoredPosition = {x, -200};
        rect->sizeDelta = {120, 50};
        if constexpr (std::is_same_v<T, engine::Button>) go->AddComponent<engine::Image>();
        return go->AddComponent<T>();
    }
    engine::Image* Mark(const std::string& name) {
        auto* image = GameObject::Create(name, &root->transform())->AddComponent<engine::Image>();
        image->raycastTarget = false;
        return image;
    }

    // The panel's state as the player sees it.
    bool Open() const { return root->activeSelf(); }
    bool ClaimShown() const { return sign->btnSign->gameObject().activeSelf(); }
    bool ClaimPressable() const { return ClaimShown() && sign->btnSign->interactable; }
    bool CountdownShown() const { return sign->txtNextSginTime->gameObject().activeSelf(); }
    std::string Countdown() const { return sign->txtNextSginTime->text; }
    static bool Shown(const std::vector<engine::Image*>& marks, int i) {
        return marks[static_cast<size_t>(i)]->gameObject().activeSelf();
    }
    int Marks() const {
        int n = 0;
        for (int i = 0; i < Sign::kRewards; ++i) n += Shown(sign->Geteds, i);
        return n;
    }
    // Opens the panel and presses the claim button, as the garage's daily gift button would.
    void Claim() {
        sign->ShowSign();
        ASSERT_TRUE(ClaimPressable());
        ASSERT_TRUE(engine::UiDriver::Click("btnSign"));
    }
    static int Stored(const char* key) { return PlayerPrefs::GetInt(key, -1); }

    Sign* sign = nullptr;
    GameObject* root = nullptr;
};

TEST_F(SignTest, FourRewards24HoursApartThenNothingEver) {
    struct Row {
        int tickets, coins;
        const char* message;
    };
    const Row rows[] = {
        {1, 0, "Get 1 Ticket"},
        {1, 2000, "Get 1 Ticket And 2000 Coins"},
        {1, 5000, "Get 1 Ticket And 5000 Coins"},
        {2, 7000, "Get 2 Ticket And 7000 Coins"},
    };
    Build();
    EXPECT_FALSE(Open());  // Init hides it
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int coins = Player().Coins(), tickets = Player().Tickets();
        said.clear();
        Claim();
        EXPECT_FALSE(Open());
        EXPECT_EQ(Player().Tickets(), tickets + rows[i].tickets);
        EXPECT_EQ(Player().Coins(), coins + rows[i].coins);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].text, rows[i].message);
        // The reward was in the saved data before its message showed.
        EXPECT_EQ(said[0].storedTickets, tickets + rows[i].tickets);
        EXPECT_EQ(said[0].storedCoins, coins + rows[i].coins);
        EXPECT_EQ(Stored("SIGNNUM"), i + 1);

        // Right after the claim the next one waits a full day.
        sign->ShowSign();
        EXPECT_EQ(Marks(), i + 1);
        if (i < 3) {
            EXPECT_FALSE(ClaimPressable());
            EXPECT_EQ(Countdown(), "23:59:60");
        }
        Advance(24h);
    }
    // The claim time is stored as the local date and time (an hour east of UTC): 2026-03-13 09:15:30.
    EXPECT_EQ(Stored("Year_STR"), 2026);
    EXPECT_EQ(Stored("Month_STR"), 3);
    EXPECT_EQ(Stored("Day_STR"), 13);
    EXPECT_EQ(Stored("Hour_STR"), 9);
    EXPECT_EQ(Stored("Minute_STR"), 15);
    EXPECT_EQ(Stored("Second_STR"), 30);

    const int coins = Player().Coins(), tickets = Player().Tickets();
    Advance(24h * 30);
    said.clear();
    sign->ShowSign();
    EXPECT_TRUE(Open());
    EXPECT_EQ(Marks(), 4);
    EXPECT_FALSE(ClaimShown());
    EXPECT_FALSE(CountdownShown());
    sign->GetArardAndUplastSign();  // held to the button's rule even when called directly
    EXPECT_EQ(Player().Coins(), coins);
    EXPECT_EQ(Player().Tickets(), tickets);
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(Stored("SIGNNUM"), 4);
}

TEST_F(SignTest, TheDaysShowClaimedDueAndLocked) {
    Build();
    sign->ShowSign();
    EXPECT_TRUE(Shown(sign->Dues, 0));
    EXPECT_FALSE(Shown(sign->Locks, 0));
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(Shown(sign->Locks, i)) << i;
    Claim();
    Advance(1h);
    sign->ShowSign();
    EXPECT_TRUE(Shown(sign->Geteds, 0));
    EXPECT_FALSE(Shown(sign->Dues, 1));  // not due yet: locked, with the countdown
    EXPECT_TRUE(Shown(sign->Locks, 1));
    Advance(23h);
    sign->ShowSign();
    EXPECT_TRUE(Shown(sign->Dues, 1));
    EXPECT_FALSE(Shown(sign->Locks, 1));
    EXPECT_TRUE(Shown(sign->Locks, 2));
}

TEST_F(SignTest, At23h59TheClaimWaitsAndTheRunningCountdownEnablesItWithinASecond) {
    Build();
    Claim();
    Advance(23h + 59min);
    sign->ShowSign();
    EXPECT_FALSE(ClaimPressable());
    EXPECT_TRUE(CountdownShown());
    EXPECT_EQ(Countdown(), "00:00:60");

    // The label follows the clock once a second of game time.
    Advance(30s);
    RunSeconds(1.05f);
    EXPECT_EQ(Countdown(), "00:00:30");
    EXPECT_FALSE(ClaimPressable());
    Advance(30s);
    RunSeconds(1.05f);
    EXPECT_TRUE(ClaimPressable());
    EXPECT_FALSE(CountdownShown());
    EXPECT_TRUE(Shown(sign->Dues, 1));

    // Closing stops the countdown: the label is not touched while the panel is shut.
    Claim();
    sign->ShowSign();
    ASSERT_TRUE(engine::UiDriver::Click("btnClose"));
    EXPECT_FALSE(Open());
    sign->txtNextSginTime->text = "closed";
    Advance(5s);
    RunSeconds(2);
    EXPECT_EQ(Countdown(), "closed");
}

TEST_F(SignTest, TheCountdownShowsTheSpansComponentsCountingDown) {
    struct Row {
        std::int64_t span;
        const char* text;
    };
    const Row rows[] = {
        {0, "23:59:60"},  // a claim this instant
        {1, "23:59:59"},         {59, "23:59:01"},
        {60, "23:58:60"},  // components, not totals: a whole minute shows :60 again
        {3600 + 61, "22:58:59"}, {12 * 3600 + 30 * 60 + 15, "11:29:45"},
        {86399, "00:00:01"},  // the last second before the claim is due
    };
    for (const Row& r : rows) EXPECT_EQ(Sign::CountdownText(r.span), r.text) << r.span;
}

TEST_F(SignTest, ASkippedDayGivesOneRewardAndTheNextIsADayAfterIt) {
    Build();
    Claim();
    Advance(72h + 5h);
    const int tickets = Player().Tickets();
    Claim();
    EXPECT_EQ(Player().Tickets(), tickets + 1);
    EXPECT_EQ(Stored("SIGNNUM"), 2);
    sign->ShowSign();
    EXPECT_FALSE(ClaimPressable());  // three days missed do not add up to claims
    Advance(23h);
    sign->ShowSign();
    EXPECT_FALSE(ClaimPressable());
    Advance(1h);
    sign->ShowSign();
    EXPECT_TRUE(ClaimPressable());
}

TEST_F(SignTest, AClockSetBackGrantsNothingAndLocksOutAtMostADayFromNow) {
    Build();
    Claim();
    Advance(-24h * 5);
    const int coins = Player().Coins(), tickets = Player().Tickets();
    sign->ShowSign();
    EXPECT_FALSE(ClaimPressable());
    EXPECT_EQ(Countdown(), "23:59:60");
    sign->GetArardAndUplastSign();
    EXPECT_EQ(Player().Coins(), coins);
    EXPECT_EQ(Player().Tickets(), tickets);
    // The future claim time was taken as now and stored: 2026-03-05 09:15:30 local.
    EXPECT_EQ(Stored("Day_STR"), 5);
    EXPECT_EQ(Stored("Hour_STR"), 9);
    // Said once, however often the panel looks.
    sign->ShowSign();
    sign->ShowSign();
    int setBack = 0;
    for (const auto& line : logged) setBack += line.message.find("later than the clock") != std::string::npos;
    EXPECT_EQ(setBack, 1);

    Advance(24h);
    sign->ShowSign();
    EXPECT_TRUE(ClaimPressable());
    Claim();
    EXPECT_EQ(Player().Coins(), coins + 2000);
    EXPECT_EQ(Stored("SIGNNUM"), 2);
}

TEST_F(SignTest, TheSavedStateIsReadAtStartAndADamagedOneIsLoggedAndRead) {
    struct Row {
        const char* name;
        int count, year, month, day, hour;
        int signNum;  // read back
        bool due;     // at the fixture's now, 2026-03-10 09:15 local
        bool warned;
    };
    const Row rows[] = {
        {"fresh install", -99, -99, -99, -99, -99, 0, true, false},
        {"claimed 2 an hour ago", 2, 2026, 3, 10, 8, 2, false, false},
        {"claimed 3 a day and an hour ago", 3, 2026, 3, 9, 8, 3, true, false},
        {"a count past the end", 9, 2026, 3, 1, 8, 4, false, true},
        {"a negative count", -3, 2026, 3, 10, 8, 0, false, true},
        {"month 13", 1, 2026, 13, 10, 8, 1, true, true},
        {"hour 24", 1, 2026, 3, 10, 24, 1, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PlayerPrefs::DeleteAll();
        if (r.count != -99) {
            PlayerPrefs::SetInt("SIGNNUM", r.count);
            PlayerPrefs::SetInt("Year_STR", r.year);
            PlayerPrefs::SetInt("Month_STR", r.month);
            PlayerPrefs::SetInt("Day_STR", r.day);
            PlayerPrefs::SetInt("Hour_STR", r.hour);
            PlayerPrefs::SetInt("Minute_STR", 15);
            PlayerPrefs::SetInt("Second_STR", 30);
        }
        logged.clear();
        Build();
        EXPECT_EQ(sign->signNum, r.signNum);
        EXPECT_EQ(sign->signNum < 4 && sign->IsDue(), r.due);
        EXPECT_EQ(Count(engine::LogLevel::Warning, "store") > 0, r.warned);
        engine::Destroy(&sign->gameObject());
        Frames(1);
    }
}

TEST_F(SignTest, TheGaragesDailyGiftEntryOpensThePanelOnceItExists) {
    StoreEntry::ShowSignIn();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, StoreEntry::kNotYet);
    Build();
    said.clear();
    StoreEntry::ShowSignIn();
    EXPECT_TRUE(Open());
    EXPECT_TRUE(ClaimPressable());
    EXPECT_TRUE(said.empty());
}

TEST_F(SignTest, AMissingWidgetIsAWiringFault) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Build([this] { sign->btnSign = nullptr; }), "Sign.btnSign is not wired");
    EXPECT_DEATH(Build([this] { sign->Geteds.pop_back(); }), "Sign.Geteds needs one mark per reward");
}

}  // namespace
