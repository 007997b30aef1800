// The real garage scene drawn offscreen in a 1280x720 window: the start scene, then "Garage". A
// player's path through every screen, with what must hold on each page. With CARDRIVE_SHOTS set to a
// folder, each page is also saved there as a picture for looking at.

#include <gtest/gtest.h>

#include "engine/core/Camera.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameProcess.h"
#include "content/garage/GarageLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "game/core/CarManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameMgr.h"
#include "game/progress/MapManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/SetManager.h"
#include "game/store/Bonus.h"
#include "game/store/Sign.h"
#include "game/ui/CarsView.h"
#include "game/ui/MapView.h"
#include "game/ui/MenuView.h"
#include "game/ui/MessageWindow.h"
#include "game/ui/PopularizeView.h"
#include "game/ui/SetView.h"
#include "game/ui/ShareView.h"
#include "game/ui/ShopView.h"
#include "platform/purchase/PurchaseStore.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/Picture.h"

namespace contenttest {
namespace {

using engine::GameObject;
using engine::UiDriver;
using testsupport::Picture;
using testsupport::Rgb;

// The first object named `name` at or under `root`, or null.
GameObject* Under(GameObject& root, std::string_view name) {
    if (root.name == name) return &root;
    for (engine::Transform* child : root.transform().GetChildren())
        if (GameObject* found = Under(child->gameObject(), name)) return found;
    return nullptr;
}

void Collect(GameObject& root, std::vector<engine::Selectable*>& out) {
    if (!root.activeInHierarchy()) return;
    for (engine::Selectable* s : root.GetComponents<engine::Selectable>()) out.push_back(s);
    for (engine::Transform* child : root.transform().GetChildren()) Collect(child->gameObject(), out);
}

bool IsAtOrUnder(GameObject* object, const GameObject& root) {
    for (engine::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

class GarageSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = testsupport::OpenOffscreenWindow(1280, 720, error);
        ASSERT_TRUE(window) << error;
        process = std::make_unique<GameProcess>(
            ProcessConfig(ProcessMode::Window).DrawInto(*window).SavedInMemory());
        engine = &process->engine();
        ASSERT_TRUE(engine->LoadSceneNow(0));
        ASSERT_TRUE(engine->LoadSceneNow("Garage"));
        Frames(1);
    }
    void TearDown() override {
        process.reset();
        window.reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60.0f);
    }
    Picture Shot(const char* name) {
        Picture p{window->width(), window->height(), window->ReadPixels()};
        if (const char* dir = std::getenv("CARDRIVE_SHOTS"))
            window->SavePng(std::string(dir) + "/" + name + ".png");
        return p;
    }
    // Clicks a widget under a screen's root (names repeat across screens), the way a player would.
    bool Press(const char* root, const char* widget) {
        GameObject* screen = engine->FindObject(root);
        GameObject* target = screen ? Under(*screen, widget) : nullptr;
        if (!target) {
            ADD_FAILURE() << root << "/" << widget << " does not exist";
            return false;
        }
        engine::Vector2 at;
        if (!CentreOf(*target, at)) {
            ADD_FAILURE() << root << "/" << widget << " has no rect on a canvas";
            return false;
        }
        const bool hit = UiDriver::ClickAt(at.x, at.y);
        Frames(2);
        return hit;
    }
    static bool CentreOf(GameObject& object, engine::Vector2& pixels) {
        auto* rect = object.GetComponent<engine::RectTransform>();
        engine::Canvas* canvas = engine::Canvas::RootOf(object);
        if (!rect || !canvas) return false;
        pixels = canvas->CanvasToScreen(rect->WorldRect().center());
        return true;
    }
    // Every live button and dropdown under `root` takes a press at its centre, inside the window,
    // with nothing of another widget on top of it.
    void ExpectEveryWidgetHittable(const char* root, const char* page) {
        GameObject* screen = engine->FindObject(root);
        ASSERT_TRUE(screen) << root;
        ASSERT_TRUE(screen->activeInHierarchy()) << root << " is not shown on " << page;
        std::vector<engine::Selectable*> widgets;
        Collect(*screen, widgets);
        EXPECT_FALSE(widgets.empty()) << page;
        for (engine::Selectable* w : widgets) {
            GameObject& object = w->gameObject();
            engine::Vector2 at;
            ASSERT_TRUE(CentreOf(object, at)) << page << ": " << object.name;
            EXPECT_TRUE(at.x > 0 && at.x < 1280 && at.y > 0 && at.y < 720)
                << page << ": " << object.name << " is off the window at " << at.x << ", " << at.y;
            GameObject* hit = engine::EventSystem::Instance->RaycastAt(at);
            EXPECT_TRUE(IsAtOrUnder(hit, object)) << page << ": " << object.name << " is covered by "
                                                  << (hit ? hit->name : std::string("nothing"));
        }
    }
    static int CountPixels(const Picture& p, int x0, int y0, int x1, int y1, bool (*match)(const Rgb&)) {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) n += match(p.At(x, y));
        return n;
    }
    static int DistinctColours(const Picture& p) {
        std::vector<std::uint32_t> colours;
        for (int y = 0; y < p.height; y += 6)
            for (int x = 0; x < p.width; x += 6) {
                const Rgb c = p.At(x, y);
                colours.push_back(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
            }
        std::sort(colours.begin(), colours.end());
        return static_cast<int>(std::unique(colours.begin(), colours.end()) - colours.begin());
    }

    std::unique_ptr<engine::Window> window;  // outlives the process drawing into it
    std::unique_ptr<GameProcess> process;
    engine::Engine* engine = nullptr;
};

TEST_F(GarageSceneTest, EveryScreenIsWiredAndOnlyTheTitleMenuOpens) {
    ASSERT_TRUE(MenuView::Instance && CarsView::Instance && MapView::Instance && SetView::Instance &&
                ShareView::Instance && PopularizeView::Instance);
    EXPECT_EQ(MessageWindow::Instance, MenuView::Instance->messageWindow);

    EXPECT_TRUE(UiDriver::IsActive("MenuView"));
    for (const char* hidden :
         {"CarsView", "MapView", "SetView", "ShareView", "PopularizeView", "MessageWindow"})
        EXPECT_FALSE(UiDriver::IsActive(hidden)) << hidden;
    // The stand waits for the garage screen; the display itself stays.
    EXPECT_FALSE(CarsView::Instance->CarPos->transform().parent()->gameObject().activeInHierarchy());
    EXPECT_EQ(&MapView::Instance->carContatiner->transform(),
              CarsView::Instance->CarPos->transform().parent()->parent());

    const Picture p = Shot("garage_menu");
    EXPECT_GT(DistinctColours(p), 40);
    // The title in the accent orange across the top third.
    const int orange = CountPixels(
        p, 200, 80, 1080, 240, [](const Rgb& c) { return c.r > 200 && c.g > 110 && c.g < 190 && c.b < 80; });
    EXPECT_GT(orange, 5000);
    ExpectEveryWidgetHittable("MenuView", "title menu");
}

TEST_F(GarageSceneTest, TheGarageShowsTheCarOnTheStandAndBrowsesToALockedOne) {
    ASSERT_TRUE(Press("MenuView", "btnPlay"));
    ASSERT_TRUE(Press("ShopView", "btnClose"));  // the special offer opens first while a pack is missing
    Frames(30);
    ASSERT_TRUE(UiDriver::IsActive("CarsView"));
    EXPECT_FALSE(UiDriver::IsActive("MenuView"));
    Car* car = CarManager::Get().currentCar;
    ASSERT_TRUE(car);
    ASSERT_FALSE(car->Locked());
    EXPECT_TRUE(UiDriver::IsActive("objNext"));
    EXPECT_FALSE(UiDriver::IsActive("objLock"));
    Picture p = Shot("garage_owned");
    ExpectEveryWidgetHittable("CarsView", "garage, owned car");

    // The car on the stand is an exhibit: the showroom's camera is the only one drawing.
    std::vector<std::string> drawing;
    for (const auto& go : engine->objects())
        if (auto* camera = go->GetComponent<engine::Camera>();
            camera && go->activeInHierarchy() && camera->isActiveAndEnabled())
            drawing.push_back(go->name);
    EXPECT_EQ(drawing, std::vector<std::string>{"GarageCamera"});

    // The body paint shows around the car's place on screen, whichever way the stand has turned it.
    const engine::Color paint = car->color;
    auto near = [&](const Rgb& c) {
        const float lum = static_cast<float>(c.r + c.g + c.b) + 1;
        const float want = paint.r + paint.g + paint.b + 0.001f;
        return std::abs(static_cast<float>(c.r) / lum - paint.r / want) < 0.12f &&
               std::abs(static_cast<float>(c.g) / lum - paint.g / want) < 0.12f && c.r + c.g + c.b > 90;
    };
    int body = 0;
    const int cx = static_cast<int>(content::garage::kCarX);
    for (int y = 250; y < 470; ++y)
        for (int x = cx - 260; x < cx + 260; ++x) body += near(p.At(x, y));
    EXPECT_GT(body, 1500) << "pixels of the car's paint around the stand";

    ASSERT_TRUE(Press("CarsView", "btnNextCar"));
    Frames(10);
    ASSERT_NE(CarManager::Get().currentCar, car);
    ASSERT_TRUE(CarManager::Get().currentCar->Locked());
    EXPECT_TRUE(UiDriver::IsActive("objLock"));
    EXPECT_TRUE(UiDriver::IsActive("btnBuyCar"));
    EXPECT_FALSE(UiDriver::IsActive("objNext"));
    Shot("garage_locked");
    ExpectEveryWidgetHittable("CarsView", "garage, locked car");

    // A locked car refuses paint: the message window says so over everything.
    ASSERT_TRUE(Press("CarsView", "btnColor"));
    Frames(12);
    EXPECT_TRUE(UiDriver::IsActive("MessageWindow"));
    EXPECT_EQ(UiDriver::TextOf("MessageWindow"), "Locked");
    Shot("garage_message");
    Frames(90);
    EXPECT_FALSE(UiDriver::IsActive("MessageWindow"));

    ASSERT_TRUE(Press("CarsView", "btnPreCar"));
    ASSERT_EQ(CarManager::Get().currentCar, car);
    ASSERT_TRUE(Press("CarsView", "btnColor"));
    ASSERT_TRUE(UiDriver::IsActive("imgColor"));
    EXPECT_FALSE(UiDriver::IsActive("imgData"));
    ASSERT_TRUE(Press("CarsView", "Swatch5"));
    Frames(10);
    Shot("garage_paint");
    ExpectEveryWidgetHittable("CarsView", "paint page");
    ASSERT_TRUE(Press("CarsView", "btnColorClose"));
    EXPECT_TRUE(UiDriver::IsActive("imgData"));
}

TEST_F(GarageSceneTest, MapAndModeSelectAndThePromotionOverThem) {
    // Every map starts unlocked; a locked one shows its overlay with the price.
    MapManager::Get().mapList[1]->Locked(true);
    ASSERT_TRUE(Press("MenuView", "btnPlay"));
    ASSERT_TRUE(Press("ShopView", "btnClose"));  // the special offer opens first while a pack is missing
    ASSERT_TRUE(Press("CarsView", "btnNext"));
    Frames(5);
    ASSERT_TRUE(UiDriver::IsActive("MapView"));
    EXPECT_FALSE(MapView::Instance->carContatiner->activeInHierarchy());
    ASSERT_TRUE(UiDriver::IsActive("PopularizeView"));
    Shot("garage_promotion");
    ExpectEveryWidgetHittable("PopularizeView", "promotion");
    ASSERT_TRUE(Press("PopularizeView", "btnClose"));

    EXPECT_TRUE(UiDriver::IsActive("imgScene"));
    EXPECT_TRUE(UiDriver::IsActive("btnLocked1"));
    Shot("garage_map_select");
    ExpectEveryWidgetHittable("MapView", "map page");
    ASSERT_TRUE(Press("MapView", "btnMap0"));
    ASSERT_TRUE(Press("MapView", "btnNext"));
    ASSERT_TRUE(UiDriver::IsActive("imgType"));
    ASSERT_TRUE(Press("MapView", "btnType2"));
    Shot("garage_mode_select");
    ExpectEveryWidgetHittable("MapView", "mode page");

    ASSERT_TRUE(Press("MapView", "btnBack"));
    EXPECT_TRUE(UiDriver::IsActive("imgScene"));
    ASSERT_TRUE(Press("MapView", "btnBack"));
    EXPECT_TRUE(UiDriver::IsActive("CarsView"));
    EXPECT_TRUE(MapView::Instance->carContatiner->activeInHierarchy());
}

TEST_F(GarageSceneTest, SettingsQuitAndMoreGames) {
    ASSERT_TRUE(Press("MenuView", "btnPlay"));
    ASSERT_TRUE(Press("ShopView", "btnClose"));  // the special offer opens first while a pack is missing
    ASSERT_TRUE(Press("CarsView", "btnSet"));
    ASSERT_TRUE(UiDriver::IsActive("SetView"));
    Shot("garage_settings");
    ExpectEveryWidgetHittable("SetView", "settings");
    // The camera list opens below its dropdown and stays on the window.
    ASSERT_TRUE(Press("SetView", "dropCamera"));
    ASSERT_TRUE(SetView::Instance->dropCamera->isExpanded());
    const engine::Rect last = SetView::Instance->dropCamera->OptionRect(3);
    EXPECT_GE(last.y, 0.0f);
    Shot("garage_settings_camera_list");
    // The player picks "Far chase" from the list; it closes and the choice is stored.
    const engine::Vector2 far = engine::Canvas::RootOf(SetView::Instance->dropCamera->gameObject())
                                    ->CanvasToScreen(SetView::Instance->dropCamera->OptionRect(1).center());
    ASSERT_TRUE(UiDriver::ClickAt(far.x, far.y));
    Frames(2);
    EXPECT_FALSE(SetView::Instance->dropCamera->isExpanded());
    EXPECT_EQ(SetView::Instance->dropCamera->value(), 1);
    EXPECT_EQ(SetManager::Get().CameraType(), 1);
    ASSERT_TRUE(Press("SetView", "btnClose"));
    EXPECT_FALSE(UiDriver::IsActive("SetView"));

    ASSERT_TRUE(Press("CarsView", "btnBack"));
    ASSERT_TRUE(UiDriver::IsActive("MenuView"));
    ASSERT_TRUE(Press("MenuView", "btnExit"));
    Frames(180);  // the exit advert's step, at most about two seconds
    ASSERT_TRUE(UiDriver::IsActive("ShareView"));
    EXPECT_EQ(UiDriver::TextOf("txtTitle"), "QUIT");
    Shot("garage_quit");
    ExpectEveryWidgetHittable("ShareView", "quit confirmation");
    ASSERT_TRUE(Press("ShareView", "btnNo"));
    EXPECT_FALSE(UiDriver::IsActive("ShareView"));

    ASSERT_TRUE(Press("MenuView", "btnMore"));
    ASSERT_TRUE(UiDriver::IsActive("ShareView"));
    EXPECT_EQ(UiDriver::TextOf("txtTitle"), "MORE");
    EXPECT_FALSE(UiDriver::IsActive("btnYes"));
    Shot("garage_more_games");
    ExpectEveryWidgetHittable("ShareView", "more games");
}

TEST_F(GarageSceneTest, TheDailyGiftFromTheGarageAndTheRouletteSpinningToItsPrize) {
    using namespace std::chrono;
    engine::WallClock::SetTimeZone(minutes(0));
    auto now = sys_days{year{2026} / 12 / 25} + hours(12);
    engine::WallClock::Set([&now] { return time_point_cast<system_clock::duration>(now); });
    engine::Random::InitState(7);

    // A fresh install: the first gift is due, the other three wait under their locks.
    ASSERT_TRUE(Press("MenuView", "btnPlay"));
    ASSERT_TRUE(Press("ShopView", "btnClose"));  // the gift offer a new player meets first
    ASSERT_TRUE(Press("CarsView", "btnSign"));
    ASSERT_TRUE(UiDriver::IsActive("Sign"));
    Sign* sign = Sign::Instance;
    ASSERT_TRUE(sign);
    EXPECT_TRUE(sign->btnSign->interactable);
    EXPECT_TRUE(sign->Dues[0]->gameObject().activeSelf());
    for (int i = 1; i < Sign::kRewards; ++i)
        EXPECT_TRUE(sign->Locks[static_cast<size_t>(i)]->gameObject().activeSelf());
    Frames(2);
    const Picture due = Shot("garage_sign_due");
    ExpectEveryWidgetHittable("Sign", "sign-in, first gift due");
    // The due card's frame in the accent orange, left of the panel's centre.
    EXPECT_GT(CountPixels(due, 130, 200, 400, 560,
                          [](const Rgb& c) { return c.r > 200 && c.g > 110 && c.g < 190 && c.b < 80; }),
              800);

    const int tickets = PlayerManager::Get().Tickets();
    ASSERT_TRUE(Press("Sign", "btnSign"));
    EXPECT_FALSE(UiDriver::IsActive("Sign"));
    EXPECT_EQ(PlayerManager::Get().Tickets(), tickets + 1);
    EXPECT_EQ(UiDriver::TextOf("txtPlayerTickets"), std::to_string(tickets + 1));

    // Two hours on, the panel counts down to the second gift.
    now += hours(2);
    ASSERT_TRUE(Press("CarsView", "btnSign"));
    EXPECT_FALSE(sign->btnSign->interactable);
    EXPECT_TRUE(sign->Geteds[0]->gameObject().activeSelf());
    EXPECT_EQ(sign->txtNextSginTime->text, "21:59:60");
    Frames(2);
    Shot("garage_sign_countdown");
    ASSERT_TRUE(Press("Sign", "btnClose"));
    EXPECT_FALSE(UiDriver::IsActive("Sign"));

    // The roulette page takes the place of the car display.
    CarsView* cars = CarsView::Instance;
    ASSERT_TRUE(cars->bonus);
    Bonus& bonus = *cars->bonus;
    ASSERT_TRUE(Press("CarsView", "btnBonus"));
    ASSERT_TRUE(UiDriver::IsActive("imgBonus"));
    EXPECT_FALSE(MapView::Instance->carContatiner->activeInHierarchy());
    EXPECT_FALSE(UiDriver::IsActive("btnBack"));
    const Picture page = Shot("garage_roulette");
    ExpectEveryWidgetHittable("imgBonus", "roulette");
    // The marker's gold frame around the centre of the strip.
    EXPECT_GT(CountPixels(page, 560, 250, 720, 450,
                          [](const Rgb& c) { return c.r > 220 && c.g > 150 && c.g < 215 && c.b < 90; }),
              400);

    const int before = PlayerManager::Get().Tickets();
    ASSERT_TRUE(Press("imgBonus", "btnBonusStart"));
    EXPECT_TRUE(bonus.isStart);
    EXPECT_EQ(PlayerManager::Get().Tickets(), before - 1);
    EXPECT_FALSE(bonus.btnBonusStart->interactable);
    EXPECT_FALSE(bonus.btnBonusBack->interactable);
    Frames(90);
    Shot("garage_roulette_spinning");
    // Mid-spin the prizes stay one width apart, whichever has wrapped.
    std::vector<float> xs;
    for (engine::Image* prize : bonus.imgBonus)
        xs.push_back(prize->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.x);
    std::sort(xs.begin(), xs.end());
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 120.0f, 0.01f);

    // To the stop, the prizes fill the strip's window end to end: no empty end ever shows.
    const float stripWindow = Under(*engine->FindObject("imgBonus"), "StripWindow")
                                  ->GetComponent<engine::RectTransform>()
                                  ->sizeDelta.x;
    int frames = 0;
    while (bonus.landed < 0 && frames++ < 11 * 60) {
        Frames(1);
        float left = 1e9f, right = -1e9f;
        for (engine::Image* prize : bonus.imgBonus) {
            const auto* rect = prize->gameObject().GetComponent<engine::RectTransform>();
            left = std::min(left, rect->anchoredPosition.x - rect->sizeDelta.x * 0.5f);
            right = std::max(right, rect->anchoredPosition.x + rect->sizeDelta.x * 0.5f);
        }
        ASSERT_LE(left, -stripWindow * 0.5f) << "frame " << frames;
        ASSERT_GE(right, stripWindow * 0.5f) << "frame " << frames;
    }
    ASSERT_GE(bonus.landed, 0);
    Frames(90);  // the prize has flown to the marker and grown
    Shot("garage_roulette_prize");
    while (bonus.isStart && frames++ < 20 * 60) Frames(1);
    EXPECT_FALSE(bonus.isStart);
    EXPECT_TRUE(bonus.btnBonusStart->interactable);
    EXPECT_TRUE(bonus.check->gameObject().activeSelf());

    ASSERT_TRUE(Press("imgBonus", "btnBonusBack"));
    EXPECT_FALSE(UiDriver::IsActive("imgBonus"));
    EXPECT_TRUE(MapView::Instance->carContatiner->activeInHierarchy());
    EXPECT_TRUE(UiDriver::IsActive("btnBack"));
}

TEST_F(GarageSceneTest, TheShopOpensOnItsOfferFromPlayAndOnItsTabsFromTheGarage) {
    PlayerManager::Get().Gift0(true);  // one pack owned: the offer skips it and the gift tab says so
    ASSERT_TRUE(Press("MenuView", "btnPlay"));
    Frames(5);
    ShopView* shop = ShopView::Instance;
    ASSERT_TRUE(shop);
    ASSERT_TRUE(shop->IsSpecialPageShown());
    EXPECT_FALSE(UiDriver::IsActive("MenuView"));
    EXPECT_FALSE(UiDriver::IsActive("CarsView"));
    EXPECT_FALSE(shop->CarPos->activeInHierarchy());
    EXPECT_NE(shop->specialIndex, 0);
    EXPECT_EQ(UiDriver::TextOf("ShopView/txtPrice"), ShopView::PriceText(shop->specialIndex));
    Picture p = Shot("shop_special");
    ExpectEveryWidgetHittable("ShopView", "special offer");
    // The offered pack's picture fills the middle of the window with more than the page's few colours.
    EXPECT_GT(DistinctColours(p), 60);
    const int lit = CountPixels(p, 400, 180, 880, 450, [](const Rgb& c) { return c.r + c.g + c.b > 240; });
    EXPECT_GT(lit, 8000) << "bright pixels of the gift pack's picture";

    // BUY asks the store, whose dialog comes over the page; cancelling it leaves the page as it was.
    ASSERT_TRUE(Press("ShopView", "btnBuy"));
    Frames(5);
    ASSERT_TRUE(UiDriver::IsActive(platform::PurchaseStore::kDialogName));
    Shot("shop_store_dialog");
    ASSERT_TRUE(UiDriver::Click(platform::PurchaseStore::kCancelButton));
    Frames(5);
    EXPECT_FALSE(UiDriver::IsActive(platform::PurchaseStore::kDialogName));
    EXPECT_TRUE(shop->IsSpecialPageShown());
    Frames(120);  // the store's failure message goes by

    ASSERT_TRUE(Press("ShopView", "btnClose"));
    EXPECT_FALSE(UiDriver::IsActive("ShopView"));
    ASSERT_TRUE(UiDriver::IsActive("CarsView"));
    EXPECT_TRUE(CarsView::Instance->CarPos->activeInHierarchy());

    ASSERT_TRUE(Press("CarsView", "btnOpenShopPanel2"));
    ASSERT_TRUE(shop->IsNormalPageShown());
    EXPECT_FALSE(UiDriver::IsActive("CarsView"));
    EXPECT_TRUE(UiDriver::IsActive("imgShopDiamond"));
    EXPECT_FALSE(UiDriver::IsActive("imgShopGift"));
    for (int i = 0; i < ShopView::kItemCount; ++i)
        EXPECT_TRUE(UiDriver::IsActive("ShopView/btnShopItem" + std::to_string(i))) << i;
    Shot("shop_diamonds");
    ExpectEveryWidgetHittable("ShopView", "diamond tab");
    // A new player's 10 diamonds: the first exchange takes 5 and shows the new counts, the second
    // wants 10 and is refused.
    const int coins = PlayerManager::Get().Coins();
    ASSERT_EQ(PlayerManager::Get().Tickets(), 10);
    ASSERT_TRUE(Press("ShopView", "btnShopItem0"));
    EXPECT_EQ(UiDriver::TextOf("ShopView/txtPlayerTickets"), "5");
    EXPECT_EQ(UiDriver::TextOf("ShopView/txtPlayerCoin"), std::to_string(coins + 2000));
    ASSERT_TRUE(Press("ShopView", "btnShopItem1"));
    Frames(12);
    EXPECT_EQ(UiDriver::TextOf("MessageWindow"), "NOT Enough Tickets");
    EXPECT_EQ(PlayerManager::Get().Tickets(), 5);
    Shot("shop_refused");
    Frames(90);

    ASSERT_TRUE(Press("ShopView", "btnShowGift"));
    EXPECT_TRUE(UiDriver::IsActive("imgShopGift"));
    EXPECT_FALSE(UiDriver::IsActive("imgShopDiamond"));
    EXPECT_FALSE(shop->btnGift[0]->interactable);
    EXPECT_EQ(UiDriver::TextOf("ShopView/btnGift0"), "OWNED");
    EXPECT_TRUE(shop->btnGift[1]->interactable);
    EXPECT_EQ(UiDriver::TextOf("ShopView/btnGift1"), "BUY");
    Shot("shop_gifts");
    ExpectEveryWidgetHittable("ShopView", "gift tab");

    ASSERT_TRUE(Press("ShopView", "btnBack"));
    ASSERT_TRUE(UiDriver::IsActive("CarsView"));
    ASSERT_TRUE(Press("CarsView", "btnGift"));
    EXPECT_TRUE(shop->IsSpecialPageShown());
}

TEST_F(GarageSceneTest, AReturnWithTheGiftOfferOpensTheOfferAndAGrantClosesItIntoTheGarage) {
    GameMgr::bp = BackPanel::Gift;
    ASSERT_TRUE(engine->LoadSceneNow("Garage"));
    Frames(2);
    ShopView* shop = ShopView::Instance;
    ASSERT_TRUE(shop);
    ASSERT_TRUE(shop->IsSpecialPageShown());
    EXPECT_FALSE(UiDriver::IsActive("MenuView"));

    GameContext::gameContext->GetDia("gift2");
    Frames(12);
    EXPECT_EQ(UiDriver::TextOf("MessageWindow"), "Get gift");
    EXPECT_FALSE(UiDriver::IsActive("ShopView"));
    ASSERT_TRUE(UiDriver::IsActive("CarsView"));
    EXPECT_TRUE(CarsView::Instance->CarPos->activeInHierarchy());
    Shot("shop_granted");

    GameContext::gameContext->GetDia("removeads");
    EXPECT_FALSE(UiDriver::IsActive("CarsView/btnRemoveAds"));
    EXPECT_TRUE(UiDriver::IsActive("CarsView"));
}

}  // namespace
}  // namespace contenttest
