// The bonus roulette on a small strip of five prizes 100 units wide, stepped frame by frame: the
// nearest-prize pick and its tie rule, the wrap that leaves no gap, a whole spin and prize show
// with the buttons locked throughout, the prize paid before its message, and GiftAni's pulse.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/store/Bonus.h"
#include "tests/game/RewardFixture.h"

using engine::GameObject;

namespace {

constexpr float kWidth = 100;
constexpr int kPrizes = 5;

class BonusTest : public RewardFixture {
protected:
    void Build(const std::function<void()>& before = {}) {
        engine::BuildScope scope;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>()->Stretch();
        bonus = canvas->AddComponent<Bonus>();
        page = GameObject::Create("imgBonus", &canvas->transform());
        page->AddComponent<engine::RectTransform>()->Stretch();
        GameObject* strip = GameObject::Create("Strip", &page->transform());
        auto* stripRect = strip->AddComponent<engine::RectTransform>();
        stripRect->anchoredPosition = {0, 40};
        stripRect->sizeDelta = {1000, kWidth};
        const BonusPrize prizes[kPrizes] = {{100, 0}, {0, 1}, {300, 0}, {0, 2}, {500, 1}};
        for (int i = 0; i < kPrizes; ++i) {
            GameObject* go = GameObject::Create("imgBonus" + std::to_string(i), &strip->transform());
            auto* rect = go->AddComponent<engine::RectTransform>();
            rect->anchoredPosition = {-200 + kWidth * static_cast<float>(i), 0};
            rect->sizeDelta = {kWidth, kWidth};
            auto* image = go->AddComponent<engine::Image>();
            image->raycastTarget = false;
            bonus->imgBonus.push_back(image);
            bonus->prizes.push_back(prizes[i]);
        }
        GameObject* marker = GameObject::Create("check", &page->transform());
        auto* markerRect = marker->AddComponent<engine::RectTransform>();
        markerRect->anchoredPosition = {0, 40};
        markerRect->sizeDelta = {120, 140};
        bonus->check = marker->AddComponent<engine::Image>();
        bonus->check->raycastTarget = false;
        bonus->btnBonusStart = Button("btnBonusStart", -100);
        bonus->btnBonusBack = Button("btnBonusBack", 100);
        bonus->ac = AnimationCurve({{0, 3, 0, -4}, {1, 1, 0, 0}}, AnimationCurve::WrapMode::Clamp);
        bonus->ac2 = AnimationCurve({{0, 0.5f, 0, 4}, {0.3f, 1.05f, 0, 0}, {1, 0.8f, 0, 0}},
                                    AnimationCurve::WrapMode::Clamp);
        if (before) before();
    }
    engine::Button* Button(const std::string& name, float x) {
        GameObject* go = GameObject::Create(name, &page->transform());
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->anchoredPosition = {x, -200};
        rect->sizeDelta = {150, 60};
        go->AddComponent<engine::Image>();
        return go->AddComponent<engine::Button>();
    }

    engine::RectTransform& Rect(int i) const {
        return *bonus->imgBonus[static_cast<size_t>(i)]->gameObject().GetComponent<engine::RectTransform>();
    }
    float X(int i) const { return Rect(i).anchoredPosition.x; }
    void Place(const std::vector<float>& xs) {
        for (int i = 0; i < kPrizes; ++i) Rect(i).anchoredPosition.x = xs[static_cast<size_t>(i)];
    }
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (int i = 0; i < kPrizes; ++i) xs.push_back(X(i));
        return xs;
    }
    // The strip has no gap: sorted, the prizes are exactly one width apart.
    static bool Evenly(std::vector<float> xs) {
        std::sort(xs.begin(), xs.end());
        for (size_t i = 1; i < xs.size(); ++i)
            if (std::fabs(xs[i] - xs[i - 1] - kWidth) > 1e-3f) return false;
        return true;
    }
    bool Locked() const { return !bonus->btnBonusStart->interactable && !bonus->btnBonusBack->interactable; }

    Bonus* bonus = nullptr;
    GameObject* page = nullptr;
};

TEST_F(BonusTest, CheckPicksThePrizeNearestTheMarkerAndTheLowerIndexOnATie) {
    struct Row {
        const char* name;
        std::vector<float> xs;
        int expected;
    };
    const std::vector<Row> rows = {
        {"one on the marker", {-200, -100, 0, 100, 200}, 2},
        {"just right of it", {-160, -60, 40, 140, 240}, 2},
        {"just left of the next", {-140, -40, 60, 160, 260}, 1},
        {"a tie, the lower index left", {-150, -50, 50, 150, 250}, 1},
        // After wraps the lower index may sit on the right: it still wins the tie.
        {"a tie, the lower index right", {50, 150, 250, -150, -50}, 0},
        {"nearest on the far side of the wrap", {200, 300, -200, -100, 30}, 4},
    };
    Build();
    Frames(1);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Place(r.xs);
        EXPECT_EQ(bonus->Nearest(), r.expected);
    }
}

TEST_F(BonusTest, AnImagePastTheWrapLineReappearsOneWidthAfterItsPredecessor) {
    struct Row {
        const char* name;
        std::vector<float> before, after;
    };
    const std::vector<Row> rows = {
        {"none past", {-400, -300, -200, -100, 0}, {-400, -300, -200, -100, 0}},
        {"image 0 exactly at the line", {-477, -377, -277, -177, -77}, {23, -377, -277, -177, -77}},
        {"image 0 past: after the last", {-480, -380, -280, -180, -80}, {20, -380, -280, -180, -80}},
        // Image 1 follows image 0 at its new place, moved earlier in the same pass.
        {"two in one pass", {-578, -478, -378, -278, -178}, {-78, 22, -378, -278, -178}},
        {"image 3 after image 2", {-280, -180, -80, -480, -380}, {-280, -180, -80, 20, -380}},
    };
    Build();
    Frames(1);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Place(r.before);
        bonus->minx = Bonus::kWrapX;
        bonus->Wrap();
        EXPECT_EQ(Xs(), r.after);
        EXPECT_TRUE(Evenly(Xs()));
    }
}

TEST_F(BonusTest, ASpinSlowsToRestPaysTheLandedPrizeAndShowsItWithTheButtonsLocked) {
    Build();
    Frames(1);
    engine::Random::InitState(11);
    const int coins = Player().Coins(), tickets = Player().Tickets();
    ASSERT_TRUE(bonus->IsOK());
    bonus->StartBonusGame();
    EXPECT_TRUE(bonus->isStart);
    EXPECT_FALSE(bonus->IsOK());
    EXPECT_TRUE(Locked());
    EXPECT_GE(bonus->s, 200);
    EXPECT_LT(bonus->s, 400);
    EXPECT_EQ(bonus->s, std::floor(bonus->s));
    EXPECT_GE(bonus->t, 7);
    EXPECT_LE(bonus->t, 10);
    EXPECT_EQ(bonus->minx, -477);

    // Spinning: the strip moves left, never leaves a gap, and another spin or leaving is refused.
    int frames = 0;
    float travelled = 0;
    Frames(2);
    const float s = bonus->s, duration = static_cast<float>(bonus->t);
    while (bonus->landed < 0 && frames < 12 * 60) {
        const float x0 = X(0);
        Frames(1);
        ++frames;
        ASSERT_TRUE(Evenly(Xs())) << "frame " << frames;
        for (int i = 0; i < kPrizes; ++i) ASSERT_GT(X(i), bonus->minx) << "frame " << frames;
        if (X(0) < x0) travelled += x0 - X(0);
        if (frames == 60) {
            bonus->StartBonusGame();
            bonus->BackBonusGame();
            EXPECT_EQ(bonus->s, s);
            EXPECT_LT(bonus->timer, 1.1f);  // not restarted
            EXPECT_TRUE(page->activeSelf());
        }
        EXPECT_TRUE(Locked());
    }
    ASSERT_GE(bonus->landed, 0);
    EXPECT_GT(travelled, 1000);  // it went round the strip at least twice
    // The spin ran for t seconds (Check comes in the first frame past t).
    EXPECT_NEAR(bonus->timer, duration, 2.0f / 60);
    EXPECT_GT(bonus->timer, duration);
    EXPECT_NEAR(bonus->speed, 0, 1e-3f);

    // The landed prize is the one at the marker, paid into the saved wallet before its message.
    const int landed = bonus->landed;
    const BonusPrize prize = bonus->prizes[static_cast<size_t>(landed)];
    for (int i = 0; i < kPrizes; ++i) EXPECT_LE(std::fabs(X(landed)), std::fabs(X(i))) << i;
    EXPECT_EQ(Player().Coins(), coins + prize.coins);
    EXPECT_EQ(Player().Tickets(), tickets + prize.tickets);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, Bonus::PrizeText(prize));
    EXPECT_EQ(said[0].storedCoins, coins + prize.coins);
    EXPECT_EQ(said[0].storedTickets, tickets + prize.tickets);

    // The show: the marker hides, the prize flies onto it in half a second and grows.
    const engine::Vector2 home = Rect(landed).WorldRect().center();
    const engine::Vector2 marker =
        bonus->check->gameObject().GetComponent<engine::RectTransform>()->WorldRect().center();
    EXPECT_FALSE(bonus->check->gameObject().activeSelf());
    RunSeconds(1);
    const engine::Vector2 shown = Rect(landed).WorldRect().center();
    EXPECT_NEAR(shown.x, marker.x, 2.5f);
    EXPECT_NEAR(shown.y, marker.y, 2.5f);
    EXPECT_GT(Rect(landed).transform().localScale.x, 1.5f);
    EXPECT_TRUE(Locked());
    RunSeconds(3.3f);  // 4.3 s into the show: still locked, the prize still at the marker
    EXPECT_TRUE(bonus->isStart);
    EXPECT_NEAR(Rect(landed).WorldRect().center().x, shown.x, 1e-3f);
    RunSeconds(0.8f);  // past 5 s: back home at its own size, everything unlocked
    EXPECT_FALSE(bonus->isStart);
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(bonus->check->gameObject().activeSelf());
    EXPECT_NEAR(Rect(landed).WorldRect().center().x, home.x, 1e-3f);
    EXPECT_NEAR(Rect(landed).WorldRect().center().y, home.y, 1e-3f);
    EXPECT_FLOAT_EQ(Rect(landed).transform().localScale.x, 1);
    EXPECT_FLOAT_EQ(Rect(landed).transform().localScale.y, 1);
    EXPECT_EQ(said.size(), 1u);

    // Idle again: back closes the page (the marker's parent).
    bonus->BackBonusGame();
    EXPECT_FALSE(page->activeSelf());
}

TEST_F(BonusTest, TheSameSeedLandsOnTheSamePrize) {
    std::vector<int> landed;
    std::vector<std::vector<float>> strips;
    for (int run = 0; run < 2; ++run) {
        Build();
        Frames(1);
        engine::Random::InitState(23);
        bonus->StartBonusGame();
        while (bonus->isStart) Frames(1);
        landed.push_back(bonus->landed);
        strips.push_back(Xs());
        engine::Destroy(&bonus->gameObject());
        Frames(1);
    }
    EXPECT_EQ(landed[0], landed[1]);
    EXPECT_EQ(strips[0], strips[1]);
}

TEST_F(BonusTest, PrizeMessagesNameWhatWasPaid) {
    EXPECT_EQ(Bonus::PrizeText({500, 0}), "Get 500 Coins");
    EXPECT_EQ(Bonus::PrizeText({0, 2}), "Get 2 Ticket");
    EXPECT_EQ(Bonus::PrizeText({1000, 1}), "Get 1 Ticket And 1000 Coins");
    EXPECT_EQ(Bonus::PrizeText({0, 0}), "Nothing This Time");
}

TEST_F(BonusTest, APrizeListThatDoesNotMatchTheImagesIsAWiringFault) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Build([this] { bonus->prizes.pop_back(); }), "Bonus: prizes needs one entry per image");
    EXPECT_DEATH(Build([this] { bonus->check = nullptr; }), "Bonus.check is not wired");
}

TEST_F(BonusTest, GiftAniPulsesBetweenItsColoursOnceASecond) {
    GiftAni* pulse;
    {
        engine::BuildScope scope;
        GameObject* go = GameObject::Create("Label");
        pulse = go->AddComponent<GiftAni>();
        pulse->txt = go->AddComponent<engine::Text>();
        pulse->min = engine::Color(0, 0, 0, 1);
        pulse->tomax = engine::Color(1, 0.5f, 0, 1);
    }
    // At 60 frames a second: towards tomax for half a second, back for half a second.
    struct Row {
        int frames;  // since the start
        float red;   // expected red channel
    };
    const Row rows[] = {{1, 1.0f / 30}, {15, 0.5f}, {30, 1.0f}, {45, 0.5f}, {60, 0.0f}, {75, 0.5f}};
    int at = 0;
    for (const Row& r : rows) {
        Frames(r.frames - at);
        at = r.frames;
        EXPECT_NEAR(pulse->txt->color.r, r.red, 0.04f) << "frame " << r.frames;
        EXPECT_NEAR(pulse->txt->color.g, r.red * 0.5f, 0.02f) << "frame " << r.frames;
    }
}

}  // namespace
