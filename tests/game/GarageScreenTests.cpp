// The garage scene's screens, driven the way a player drives them: the title menu and its bp
// dispatch, the garage (browsing, buying, upgrades, paint, the model on the stand), map and mode
// select, the settings window, the quit/more panel, the promotion pop-up, the reward hook and the
// decorative behaviours. Every screen is built on one headless canvas with its widgets on a grid, so
// no two overlap; saved data is read back through PlayerPrefs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "game/core/CarManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameMgr.h"
#include "game/core/GameR.h"
#include "game/core/PlayShare.h"
#include "game/progress/MapManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/SetManager.h"
#include "game/services/GameInterface.h"
#include "game/services/U3dCall.h"
#include "game/store/Bonus.h"
#include "game/ui/CarsView.h"
#include "game/ui/GarageDecor.h"
#include "game/ui/MapView.h"
#include "game/ui/MenuView.h"
#include "game/ui/MessageWindow.h"
#include "game/ui/PopularizeView.h"
#include "game/ui/SetView.h"
#include "game/ui/ShareView.h"
#include "game/ui/StoreEntry.h"
#include "game/vehicle/LineCarAudio.h"
#include "platform/host/HostBridge.h"
#include "platform/host/HostNotice.h"
#include "tests/game/GameFixture.h"

using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::PlayerPrefs;
using engine::Text;
using engine::UiDriver;

namespace {

// Each id is picked for its row in the price tables, and the literal amounts in the cases below
// (99, 500, 3999, 4000) sit exactly on a price or one short of it. A change to the tables has to
// be carried into those numbers too.
constexpr int kCoinCar = 0;     // owned from the start, upgrades priced in coins (100, 200, 300, 500)
constexpr int kDiamondCar = 4;  // upgrades priced in diamonds (10, 20, 30, 40); costs 20000 coins
constexpr int kLockedCar = 1;   // costs 4000 coins
constexpr int kLastCar = 10;

// SetUp leaves the game started and an empty garage scene loaded; the screens do not exist until a
// case calls Build, and the pointers at the end of the class stay null until then. They are plain
// pointers to objects the scene holds, so they must not be used after a case loads another scene.
// Cases press widgets by name through UiDriver, then check the labels, the managers and the saved
// values.
class GarageTest : public GameFixture {
protected:
    // The order is fixed. The base SetUp creates the process and sets `engine`, which StartGame
    // dereferences; the start scene then creates the managers, such as the car catalogue, that the
    // cases go on reading after the switch to the garage scene.
    void SetUp() override {
        GameFixture::SetUp();
        StartGame();
        // A scene named like the garage but empty, so the screens run where the game runs them
        // (scene-name checks included) and these are the only ones: the real garage's layout has its
        // own tests in the content suite.
        engine::SceneManager::Register("Garage", [] {});
        ASSERT_TRUE(engine->LoadSceneNow("Garage"));
    }

    // Builds every screen; `unwire` runs after the fields are set and before anything wakes.
    void Build(const std::function<void()>& unwire = {}) {
        // The scope lasts until Build returns, so a screen does not wake while its fields are
        // still being filled in. That is also why `unwire` is called inside it: a field cleared
        // there is already missing when the screen first checks its wiring.
        engine::BuildScope scope;
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>()->Stretch();
        // The window and the stand come first because later builders copy their pointers: the menu
        // takes `window`, the garage takes `carPos` and the map takes `display`. Built in another
        // order, those fields would be null.
        BuildWindow();
        BuildStand();
        BuildMenu();
        BuildCars();
        BuildMap();
        BuildSet();
        BuildShare();
        BuildPromotion();
        if (unwire) unwire();
    }

    // ---- Widgets on a grid ------------------------------------------------------------------

    engine::Vector2 NextCell() {
        // Twelve cells make a row. Cell 0 is centred at (-578, 330); cell 13 is column 1 of row 1,
        // at (-473, 290). The pitch of 105 by 40 is larger than a 96 by 34 widget, so neighbours
        // cannot touch.
        const int col = cell % 12, row = cell / 12;
        ++cell;
        return {-578.0f + 105.0f * static_cast<float>(col), 330.0f - 40.0f * static_cast<float>(row)};
    }
    // Parents are the canvas or pages stretched over it, so cells are measured from the same
    // centre whatever screen a widget belongs to. The counter runs on across all the screens,
    // which keeps widgets apart even when two screens are open at once.
    GameObject* Widget(const std::string& name, GameObject* parent) {
        GameObject* go = GameObject::Create(name, &parent->transform());
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->anchoredPosition = NextCell();
        rect->sizeDelta = {96, 34};
        go->AddComponent<Image>();
        return go;
    }
    Button* MakeButton(const std::string& name, GameObject* parent) {
        return Widget(name, parent)->AddComponent<Button>();
    }
    Image* MakeImage(const std::string& name, GameObject* parent) {
        Image* image = Widget(name, parent)->GetComponent<Image>();
        // A plain picture must not catch a press aimed at a button; the image under a button, made
        // by Widget, keeps its raycast target.
        image->raycastTarget = false;
        return image;
    }
    // A text without a rect: read by the tests, never in the way of a press.
    static Text* MakeText(const std::string& name, GameObject* parent) {
        return GameObject::Create(name, &parent->transform())->AddComponent<Text>();
    }
    // A page or a root: the whole canvas, taking no presses itself.
    GameObject* Page(const std::string& name, GameObject* parent) {
        GameObject* go = GameObject::Create(name, &parent->transform());
        go->AddComponent<engine::RectTransform>()->Stretch();
        go->AddComponent<Image>()->raycastTarget = false;
        return go;
    }

    // ---- The screens ------------------------------------------------------------------------

    void BuildWindow() {
        GameObject* go = Widget("MessageWindow", canvas);
        go->GetComponent<Image>()->raycastTarget = false;
        window = go->AddComponent<MessageWindow>();
        window->txt = MakeText("txtMessage", go);
    }

    void BuildStand() {
        // Three levels, because two screens hide different ones: leaving the garage for the menu
        // switches off the stand, while the map and the roulette switch off the whole display. The
        // car model becomes a child of CarPos at local zero, so the 0.4 lift belongs to CarPos and
        // not to the model.
        display = GameObject::Create("CarDisplay");
        stand = GameObject::Create("CarStand", &display->transform());
        carPos = GameObject::Create("CarPos", &stand->transform());
        carPos->transform().localPosition = {0, 0.4f, 0};
    }

    void BuildMenu() {
        GameObject* root = Page("MenuRoot", canvas);
        root->SetActive(false);  // the scene opens on whichever screen bp names
        // The view sits on an object of its own, outside the root it shows and hides, so it stays
        // active while its root is off. The other screens are built in the same way.
        menu = GameObject::Create("MenuView")->AddComponent<MenuView>();
        menu->UIRoot = root;
        menu->messageWindow = window;
        menu->btnMore = MakeButton("btnMore", root);
        menu->btnPlay = MakeButton("btnPlay", root);
        menu->btnExit = MakeButton("btnExit", root);
        // UiDriver finds widgets by name, and several screens have a btnGame1, btnBack or btnNext.
        // The screen's prefix keeps such names unique; without it a press could land on another
        // screen's button.
        menu->btnGame1 = MakeButton("menu.btnGame1", root);
        menu->btnGame2 = MakeButton("menu.btnGame2", root);
    }

    void BuildCars() {
        GameObject* root = Page("CarsRoot", canvas);
        root->SetActive(false);
        CarsView* v = cars = GameObject::Create("CarsView")->AddComponent<CarsView>();
        v->UIRoot = root;
        v->CarPos = carPos;
        v->objLock = &MakeImage("objLock", root)->gameObject();
        v->objNext = &MakeImage("objNext", root)->gameObject();
        // Two pages share the garage root and take turns: the stats with their upgrade buttons,
        // and the paint swatches. Back, browsing and the shortcuts sit on the root itself, outside
        // both pages.
        GameObject* data = Page("imgData", root);
        GameObject* paint = Page("imgColor", root);
        v->imgData = data->GetComponent<Image>();
        v->imgColor = paint->GetComponent<Image>();
        for (const auto& [name, colour] : std::vector<std::pair<std::string, engine::Color>>{
                 {"btnColorRed", engine::Color(1, 0, 0, 1)}, {"btnColorBlue", engine::Color(0, 0, 1, 1)}}) {
            Button* swatch = MakeButton(name, paint);
            // The swatch's own image colour is the paint that pressing it previews, so the cases
            // expect exactly these values on the model.
            swatch->gameObject().GetComponent<Image>()->color = colour;
            v->btnColors.push_back(swatch);
        }
        v->btnApplyColor = MakeButton("btnApplyColor", paint);
        v->btnColorClose = MakeButton("btnColorClose", paint);
        v->txtCarCoin = MakeText("txtCarCoin", data);
        v->txtMaxSpeed = MakeText("txtMaxSpeed", data);
        v->txtMaxFuel = MakeText("txtMaxFuel", data);
        v->txtBrake = MakeText("txtBrake", data);
        v->txtAcc = MakeText("txtAcc", data);
        v->imgSpeed = MakeImage("imgSpeed", data);
        v->imgBrake = MakeImage("imgBrake", data);
        v->imgFuel = MakeImage("imgFuel", data);
        v->imgAcc = MakeImage("imgAcc", data);
        v->imgSpeedNext = MakeImage("imgSpeedNext", data);
        v->imgBrakeNext = MakeImage("imgBrakeNext", data);
        v->imgFuelNext = MakeImage("imgFuelNext", data);
        v->imgAccNext = MakeImage("imgAccNext", data);
        v->txtSpeedUpCoins = MakeText("txtSpeedUpCoins", data);
        v->txtBrakeUpCoins = MakeText("txtBrakeUpCoins", data);
        v->txtFuelUpCoins = MakeText("txtFuelUpCoins", data);
        v->txtAccUpCoins = MakeText("txtAccUpCoins", data);
        // The icons beside the upgrade prices switch between the two sprite names below, according
        // to the currency in which the shown car's upgrades are priced.
        v->coinordiamond = {MakeImage("iconSpeed", data), MakeImage("iconBrake", data)};
        v->coin = "UI/coin";
        v->diamond = "UI/diamond";
        v->btnUpSpeed = MakeButton("btnUpSpeed", data);
        v->btnUpBrake = MakeButton("btnUpBrake", data);
        v->btnUpFuel = MakeButton("btnUpFuel", data);
        v->btnUpAcc = MakeButton("btnUpAcc", data);
        v->btnBuyCar = MakeButton("btnBuyCar", data);
        v->btnColor = MakeButton("btnColor", data);
        v->txtPlayerCoin = MakeText("cars.txtPlayerCoin", root);
        v->txtPlayerTickets = MakeText("txtPlayerTickets", root);
        v->btnBack = MakeButton("cars.btnBack", root);
        v->btnNext = MakeButton("cars.btnNext", root);
        v->btnNextCar = MakeButton("btnNextCar", root);
        v->btnPreCar = MakeButton("btnPreCar", root);
        v->btnGetFree = MakeButton("cars.btnGetFree", root);
        v->btnRemoveAds = MakeButton("btnRemoveAds", root);
        v->btnRank = MakeButton("btnRank", root);
        v->btnLevel = MakeButton("btnLevel", root);
        v->btnRate = MakeButton("btnRate", root);
        v->btnShare = MakeButton("btnShare", root);
        v->btnSet = MakeButton("btnSet", root);
        v->btnGame1 = MakeButton("cars.btnGame1", root);
        v->btnGame2 = MakeButton("cars.btnGame2", root);
        // Of the roulette, only this button is wired here. Its page, its start and back buttons
        // and the Bonus stay null, so a press answers that the feature is not there yet; the
        // roulette fixture further down adds the rest.
        v->btnBonus = MakeButton("btnBonus", root);
        v->btnOpenShopPanel1 = MakeButton("btnOpenShopPanel1", root);
        v->btnOpenShopPanel2 = MakeButton("btnOpenShopPanel2", root);
        v->btnGift = MakeButton("btnGift", root);
    }

    void BuildMap() {
        GameObject* root = Page("MapRoot", canvas);
        root->SetActive(false);
        MapView* v = map = GameObject::Create("MapView")->AddComponent<MapView>();
        v->UIRoot = root;
        GameObject* scene = Page("imgScene", root);
        GameObject* type = Page("imgType", root);
        v->imgScene = scene->GetComponent<Image>();
        v->imgType = type->GetComponent<Image>();
        v->btnMap0 = MakeButton("btnMap0", scene);
        v->btnMap1 = MakeButton("btnMap1", scene);
        v->btnMap2 = MakeButton("btnMap2", scene);
        // The lock overlays sit on their own cells here; in the scene they cover the map buttons.
        v->btnLocked0 = MakeButton("btnLocked0", scene);
        v->btnLocked1 = MakeButton("btnLocked1", scene);
        v->btnLocked2 = MakeButton("btnLocked2", scene);
        // The lock overlays and price texts run parallel to the map list: entry i belongs to map
        // i. The screen refuses to start when the count is wrong, which the wiring case checks by
        // dropping one entry.
        v->btnLockeds = {v->btnLocked0, v->btnLocked1, v->btnLocked2};
        v->txtMapPrices = {MakeText("txtMapPrice0", scene), MakeText("txtMapPrice1", scene),
                           MakeText("txtMapPrice2", scene)};
        v->imgMapbg = MakeImage("imgMapbg", scene);
        v->btnType0 = MakeButton("btnType0", type);
        v->btnType1 = MakeButton("btnType1", type);
        v->btnType2 = MakeButton("btnType2", type);
        v->btnType3 = MakeButton("btnType3", type);
        v->imgMapbg2 = MakeImage("imgMapbg2", type);
        // There are four mode buttons but three record texts; they show Score0, Score1 and Score2
        // in that order.
        v->txtTypeScores = {MakeText("txtTypeScore0", type), MakeText("txtTypeScore1", type),
                            MakeText("txtTypeScore2", type)};
        v->btnNext = MakeButton("map.btnNext", scene);
        v->btnPlay = MakeButton("map.btnPlay", type);
        v->btnBack = MakeButton("map.btnBack", root);
        v->btnGetFree = MakeButton("map.btnGetFree", root);
        v->txtPlayerCoin = MakeText("map.txtPlayerCoin", root);
        // The map hides the whole display and not just the stand, so the garage's own switching of
        // the stand is left undisturbed when the map closes.
        v->carContatiner = display;
        v->load = &MakeImage("load", root)->gameObject();
        v->load->SetActive(false);
    }

    void BuildSet() {
        GameObject* root = Page("SetRoot", canvas);
        root->SetActive(false);
        SetView* v = set = GameObject::Create("SetView")->AddComponent<SetView>();
        v->UIRoot = root;
        v->imgSet = Page("imgSet", root)->GetComponent<Image>();
        v->btnSound = MakeButton("btnSound", root);
        v->btnMirrors = MakeButton("btnMirrors", root);
        v->btnClose = MakeButton("set.btnClose", root);
        v->txtSound = MakeText("txtSound", root);
        v->txtMirrors = MakeText("txtMirrors", root);
        v->imgSound = MakeImage("imgSound", root);
        v->onSp = "UI/on";
        v->offSp = "UI/off";
        v->dropControl = Widget("dropControl", root)->AddComponent<engine::Dropdown>();
        // The position of an option is the value that gets saved: picking "Wheel" stores 2.
        // Controls therefore run 0..2 and cameras 0..3, and reordering the options would change
        // the meaning of stored settings.
        v->dropControl->AddOptions({"Tilt", "Buttons", "Wheel"});
        v->dropCamera = Widget("dropCamera", root)->AddComponent<engine::Dropdown>();
        v->dropCamera->AddOptions({"Near", "Far", "Scene", "Seat"});
    }

    void BuildShare() {
        GameObject* root = Page("ShareRoot", canvas);
        root->SetActive(false);
        ShareView* v = share = GameObject::Create("ShareView")->AddComponent<ShareView>();
        v->UIRoot = root;
        v->btnGame1 = MakeButton("share.btnGame1", root);
        v->btnGame2 = MakeButton("share.btnGame2", root);
        v->btnClose = MakeButton("share.btnClose", root);
        // The yes and no buttons belong to the quit question; the page of other games uses the
        // same panel with both of them hidden.
        v->btnYes = MakeButton("btnYes", root);
        v->btnNo = MakeButton("btnNo", root);
        v->txtTitle = MakeText("txtTitle", root);
    }

    void BuildPromotion() {
        GameObject* root = Page("PromotionRoot", canvas);
        root->SetActive(false);
        PopularizeView* v = promotion = GameObject::Create("PopularizeView")->AddComponent<PopularizeView>();
        v->UIRoot = root;
        v->btnClose = MakeButton("promotion.btnClose", root);
        v->btnGame3 = MakeButton("btnGame3", root);
        v->TGIcon = MakeImage("TGIcon", root);
        v->TGXc = MakeImage("TGXc", root);
        // One index picks from both lists, so they must have equal length, and entry i of each
        // must belong to the same promoted game.
        v->icons = {"Promo/icon0", "Promo/icon1", "Promo/icon2"};
        v->xcs = {"Promo/banner0", "Promo/banner1", "Promo/banner2"};
    }

    // ---- Reading and setting the game's state -----------------------------------------------

    static PlayerManager& Player() { return PlayerManager::Get(); }
    static Car& CarAt(int id) { return *CarManager::Get().cars[static_cast<size_t>(id)]; }
    static Car& Current() { return *CarManager::Get().currentCar; }
    static void SetCoins(int n) {
        // Called with an amount, GetCoins takes that many coins out of the wallet. Emptying it
        // first and then adding n leaves exactly n, whatever the case had before, and both steps
        // go through the player's own methods.
        Player().GetCoins(Player().Coins());
        Player().AddCoins(n);
    }
    static void SetTickets(int n) {
        // Works as SetCoins does. Tickets are what the screens show and charge as diamonds.
        Player().GetTickets(Player().Tickets());
        Player().AddTickets(n);
    }
    // The text stays until another message replaces it. A case that expects the same words twice
    // has to clear it in between, or a press that said nothing would still pass.
    static std::string Message() { return MessageWindow::Instance->txt->text; }
    // What the screens told the player, in order, from the point the log was last cleared.
    std::vector<std::string> Said() const {
        // The log keeps the whole sequence, where Message() knows just the last text. A line
        // counts when it carries the "ui" tag and starts with "message: "; that prefix is nine
        // characters long, so substr(9) leaves the bare text.
        std::vector<std::string> out;
        for (const auto& line : logged)
            if (line.tag == "ui" && line.message.rfind("message: ", 0) == 0)
                out.push_back(line.message.substr(9));
        return out;
    }
    // A refusal for want of money offers the shop's normal page (none in this build: logged only).
    bool AskedForShop() const { return HasLog("store", "OfferShop 0: no shop in this build yet"); }
    // Opens the garage on a car the way browsing does.
    void ShowCar(int id) {
        // The car has to be chosen first, since ShowPanel displays whichever car is current.
        CarManager::Get().currentCar = &CarAt(id);
        cars->ShowPanel();
    }
    engine::Color ModelPaint() const {
        // Reads the material of the copy on the stand and not Car::color, because a preview
        // changes the model without touching the stored paint. There must be a model on the stand.
        return cars->CurrCarObj->GetComponent<PlayShare>()->bodyMaterial->GetColor(Car::kDiffuseColor);
    }
    static std::string ModelName(int id) {
        return GameContext::gameContext->carModels[static_cast<size_t>(id)].asset->name + "(Clone)";
    }

    GameObject* canvas = nullptr;
    GameObject* display = nullptr;
    GameObject* stand = nullptr;
    GameObject* carPos = nullptr;
    MessageWindow* window = nullptr;
    MenuView* menu = nullptr;
    CarsView* cars = nullptr;
    MapView* map = nullptr;
    SetView* set = nullptr;
    ShareView* share = nullptr;
    PopularizeView* promotion = nullptr;
    int cell = 0;
};

// ---- The garage: upgrades -----------------------------------------------------------------------

struct StatCase {
    const char* button;
    const char* key;  // saved level, + car id
    // The getter and the setter share one name, so &Car::SpeedLevel is ambiguous by itself; the
    // types of these two fields choose the overload. A case then reads with (car.*c.level)() and
    // writes with (car.*c.setLevel)(3).
    int (Car::*level)() const;
    void (Car::*setLevel)(int);
    Text* CarsView::*priceText;
    // Speed has wording of its own for too few diamonds, "NOT Diamond", while the other three say
    // "NOT Enough Diamond". The text is kept per row so that this difference is checked.
    const char* diamondRefusal;
};

const StatCase kStats[] = {
    {"btnUpSpeed", "INT_SPEEDLEVEL", &Car::SpeedLevel, &Car::SpeedLevel, &CarsView::txtSpeedUpCoins,
     "NOT Diamond"},
    {"btnUpBrake", "INT_BRAKELEVEL", &Car::BrakeLevel, &Car::BrakeLevel, &CarsView::txtBrakeUpCoins,
     "NOT Enough Diamond"},
    {"btnUpFuel", "INT_FUELLEVEL", &Car::FuelLevel, &Car::FuelLevel, &CarsView::txtFuelUpCoins,
     "NOT Enough Diamond"},
    {"btnUpAcc", "INT_ACCLEVEL", &Car::AccLevel, &Car::AccLevel, &CarsView::txtAccUpCoins,
     "NOT Enough Diamond"},
};

// Level 3 is the last one with a step left, priced at 500. A wallet of exactly 500 must be enough:
// it drops to 0, the level becomes 4 and the price label turns to "Max".
TEST_F(GarageTest, TheLastUpgradeWithTheExactPriceReachesTheTopAndTheNextPressIsRefused) {
    Build();
    for (const StatCase& c : kStats) {
        SCOPED_TRACE(c.button);
        Car& car = CarAt(kCoinCar);
        (car.*c.setLevel)(3);
        // The level was written straight to the car, which does not refresh the screen; opening
        // the garage again does, and the price label below depends on it.
        ShowCar(kCoinCar);
        EXPECT_EQ((cars->*c.priceText)->text, "500");
        SetCoins(500);
        ASSERT_TRUE(UiDriver::Click(c.button));
        EXPECT_EQ(Message(), "Upgrade Success");
        EXPECT_EQ((car.*c.level)(), 4);
        EXPECT_EQ(PlayerPrefs::GetInt(std::string(c.key) + "0", -1), 4);
        EXPECT_EQ(Player().Coins(), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("STR_COINS", -1), 0);
        EXPECT_EQ(UiDriver::TextOf("cars.txtPlayerCoin"), "0");
        EXPECT_EQ((cars->*c.priceText)->text, "Max");

        // There is ample money now, so the refusal can only come from the level, and the unchanged
        // 1000 shows that nothing was charged.
        SetCoins(1000);
        ASSERT_TRUE(UiDriver::Click(c.button));
        EXPECT_EQ(Message(), "Highest Level");
        EXPECT_EQ((car.*c.level)(), 4);
        EXPECT_EQ(Player().Coins(), 1000);
    }
}

TEST_F(GarageTest, TooFewCoinsForAnUpgradeTakeNothingAndPointAtTheShop) {
    Build();
    ShowCar(kCoinCar);
    // One coin short. The wallet is filled once for all four presses, which also shows that a
    // refused upgrade leaves it alone: had one press charged anything, the 99 would be wrong in
    // the next round.
    SetCoins(99);  // the first step costs 100
    for (const StatCase& c : kStats) {
        SCOPED_TRACE(c.button);
        // Cleared for each button, so the comparison below sees the messages of this one press and
        // would catch a second one.
        logged.clear();
        ASSERT_TRUE(UiDriver::Click(c.button));
        EXPECT_EQ(Said(), (std::vector<std::string>{"NOT Enough Coins"}));
        EXPECT_TRUE(AskedForShop());
        EXPECT_EQ((CarAt(kCoinCar).*c.level)(), 0);
        EXPECT_EQ(Player().Coins(), 99);
    }
}

TEST_F(GarageTest, DiamondUpgradesSayWhichStatIsShortAndRefreshTheDiamondCount) {
    Build();
    // This car starts locked, and a locked car refuses upgrades before the price matters.
    // Unlocking it lets the presses below reach the diamond check.
    CarAt(kDiamondCar).Locked(false);
    ShowCar(kDiamondCar);
    EXPECT_EQ(cars->coinordiamond[0]->sprite, "UI/diamond");
    // Plenty of coins, so a refusal can only mean that diamonds were counted.
    SetCoins(100000);
    for (const StatCase& c : kStats) {
        SCOPED_TRACE(c.button);
        SetTickets(9);  // the first step costs 10
        logged.clear();
        ASSERT_TRUE(UiDriver::Click(c.button));
        EXPECT_EQ(Said(), (std::vector<std::string>{c.diamondRefusal}));
        EXPECT_TRUE(AskedForShop());
        EXPECT_EQ((CarAt(kDiamondCar).*c.level)(), 0);
        EXPECT_EQ(Player().Tickets(), 9);

        SetTickets(25);
        // Both labels get a text no refresh would write. After the press, the one still reading
        // "stale" was not redrawn: the diamond label must change to 25 - 10 = 15, the coin label
        // must not.
        cars->txtPlayerTickets->text = "stale";
        cars->txtPlayerCoin->text = "stale";
        ASSERT_TRUE(UiDriver::Click(c.button));
        EXPECT_EQ(Message(), "Upgrade Success");
        EXPECT_EQ((CarAt(kDiamondCar).*c.level)(), 1);
        EXPECT_EQ(PlayerPrefs::GetInt(std::string(c.key) + std::to_string(kDiamondCar), -1), 1);
        EXPECT_EQ(Player().Tickets(), 15);
        EXPECT_EQ(PlayerPrefs::GetInt("STR_TICKETS", -1), 15);
        EXPECT_EQ(UiDriver::TextOf("txtPlayerTickets"), "15");
        EXPECT_EQ(UiDriver::TextOf("cars.txtPlayerCoin"), "stale");  // coins were not spent
        EXPECT_EQ(Player().Coins(), 100000);
        EXPECT_EQ((cars->*c.priceText)->text, "20");
    }
}

TEST_F(GarageTest, ACoinUpgradeRefreshesTheCoinCountNotTheDiamonds) {
    Build();
    ShowCar(kCoinCar);
    // The first step costs 100, which leaves 50. The brake then moves to its second value, 18, and
    // the label offers the next step at 200.
    SetCoins(150);
    cars->txtPlayerTickets->text = "stale";
    ASSERT_TRUE(UiDriver::Click("btnUpBrake"));
    EXPECT_EQ(UiDriver::TextOf("cars.txtPlayerCoin"), "50");
    EXPECT_EQ(UiDriver::TextOf("txtPlayerTickets"), "stale");
    EXPECT_EQ(cars->coinordiamond[1]->sprite, "UI/coin");
    EXPECT_EQ(UiDriver::TextOf("txtBrake"), "18");
    EXPECT_EQ(UiDriver::TextOf("txtBrakeUpCoins"), "200");
}

// ---- The garage: the stats, browsing, buying ----------------------------------------------------

TEST_F(GarageTest, TheStatBarsAndTheNextLevelBarsFollowTheTables) {
    Build();
    ShowCar(kCoinCar);  // top speeds 121, 125, ... 140 km/h; brakes 15, 18, ... 25
    // The speed bar is full at 200 and the brake bar at 50, so level 0 fills 121/200 = 0.605 of
    // the speed bar and the bar for the next level 125/200 = 0.625.
    EXPECT_FLOAT_EQ(cars->imgSpeed->fillAmount(), 121.0f / 200);
    EXPECT_FLOAT_EQ(cars->imgSpeedNext->fillAmount(), 125.0f / 200);
    EXPECT_FLOAT_EQ(cars->imgBrake->fillAmount(), 15.0f / 50);
    EXPECT_FLOAT_EQ(cars->imgBrakeNext->fillAmount(), 18.0f / 50);
    EXPECT_EQ(UiDriver::TextOf("txtMaxSpeed"), "121");
    EXPECT_EQ(UiDriver::TextOf("txtMaxFuel"), "2.5");
    EXPECT_EQ(UiDriver::TextOf("txtCarCoin"), "1000");

    // Setting a level on the car does not redraw the screen, so UpdateInfo is called by hand here.
    // An upgrade press does both.
    CarAt(kCoinCar).SpeedLevel(4);
    cars->UpdateInfo(CarAt(kCoinCar));
    EXPECT_FLOAT_EQ(cars->imgSpeed->fillAmount(), 140.0f / 200);
    EXPECT_FLOAT_EQ(cars->imgSpeedNext->fillAmount(), 140.0f / 200);  // the top level has no next
}

TEST_F(GarageTest, BrowsingWrapsAtBothEndsAndPutsThatCarsModelOnTheStand) {
    Build();
    ShowCar(0);
    // From car 0 this wraps to the last car, which is locked, and the next press wraps back to the
    // owned one. Together they cover both ends of the list and both states of the lock overlay and
    // the onward button.
    ASSERT_TRUE(UiDriver::Click("btnPreCar"));
    EXPECT_EQ(Current().id, kLastCar);
    EXPECT_EQ(cars->CurrCarObj->name, ModelName(kLastCar));
    EXPECT_EQ(UiDriver::TextOf("txtCarCoin"), "80000");
    EXPECT_TRUE(UiDriver::IsActive("objLock"));
    EXPECT_FALSE(UiDriver::IsActive("objNext"));
    ASSERT_TRUE(UiDriver::Click("btnNextCar"));
    EXPECT_EQ(Current().id, 0);
    EXPECT_EQ(cars->CurrCarObj->name, ModelName(0));
    EXPECT_FALSE(UiDriver::IsActive("objLock"));
    EXPECT_TRUE(UiDriver::IsActive("objNext"));
    Frames(1);  // the replaced models are gone at the frame's end
    EXPECT_EQ(carPos->transform().childCount(), 1);
}

TEST_F(GarageTest, ALockedCarRefusesPaintAndUpgradesButCanBeBought) {
    Build();
    ShowCar(kLockedCar);
    // The wallet could pay for anything on offer, so "Locked" has to come from the lock itself,
    // checked ahead of the price.
    SetCoins(100000);
    for (const char* button : {"btnColor", "btnUpSpeed", "btnUpBrake", "btnUpFuel", "btnUpAcc"}) {
        SCOPED_TRACE(button);
        window->txt->text.clear();
        ASSERT_TRUE(UiDriver::Click(button));
        EXPECT_EQ(Message(), "Locked");
    }
    EXPECT_FALSE(UiDriver::IsActive("imgColor"));
    EXPECT_EQ(CarAt(kLockedCar).SpeedLevel(), 0);
    EXPECT_EQ(Player().Coins(), 100000);

    // The car costs 4000. One coin less must change nothing: neither the flag, nor the wallet, nor
    // the overlay. The exact price then buys it and leaves 0.
    SetCoins(3999);
    ASSERT_TRUE(UiDriver::Click("btnBuyCar"));
    EXPECT_EQ(Message(), "NOT Enough Coins");
    EXPECT_NE(PlayerPrefs::GetString("C.active1"), "false");  // never bought: no flag, or "true"
    EXPECT_TRUE(CarAt(kLockedCar).Locked());
    EXPECT_EQ(Player().Coins(), 3999);
    EXPECT_TRUE(UiDriver::IsActive("objLock"));

    SetCoins(4000);
    ASSERT_TRUE(UiDriver::Click("btnBuyCar"));
    EXPECT_EQ(Message(), "Unlock Success");
    EXPECT_EQ(PlayerPrefs::GetString("C.active1"), "false");
    EXPECT_EQ(Player().Coins(), 0);
    EXPECT_EQ(UiDriver::TextOf("cars.txtPlayerCoin"), "0");
    EXPECT_FALSE(UiDriver::IsActive("objLock"));
    EXPECT_TRUE(UiDriver::IsActive("objNext"));
}

// ---- The garage: paint ---------------------------------------------------------------------------

TEST_F(GarageTest, APreviewIsDroppedByACarChange) {
    Build();
    ShowCar(kCoinCar);
    // A copy and not a reference, so it still holds the old paint if something writes to the car's
    // colour.
    const engine::Color stored = CarAt(kCoinCar).color;
    ASSERT_TRUE(UiDriver::Click("btnColor"));
    EXPECT_TRUE(UiDriver::IsActive("imgColor"));
    EXPECT_FALSE(UiDriver::IsActive("btnNextCar"));
    ASSERT_TRUE(UiDriver::Click("btnColorRed"));
    EXPECT_EQ(ModelPaint(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(CarManager::Get().currentColor, engine::Color(1, 0, 0, 1));

    // The browse buttons are hidden while the paint page is open, so the methods behind them are
    // called directly. Going one car forward and one back returns to the same car, whose model
    // must wear the stored paint again.
    cars->ShowNextCar();
    cars->ShowPreCar();
    EXPECT_EQ(ModelPaint(), stored);
    EXPECT_EQ(CarManager::Get().currentColor, stored);
    EXPECT_EQ(CarAt(kCoinCar).color, stored);
}

TEST_F(GarageTest, PaintIsPaidAndStoredOnlyWhenTheWalletHoldsItsPrice) {
    Build();
    ShowCar(kCoinCar);
    const engine::Color stored = CarAt(kCoinCar).color;
    ASSERT_TRUE(UiDriver::Click("btnColor"));
    ASSERT_TRUE(UiDriver::Click("btnColorBlue"));
    // Paint costs 500. With 499 the press takes nothing and saves nothing, yet the preview and the
    // paint page stay, so the player can try again once there is more money.
    SetCoins(499);
    ASSERT_TRUE(UiDriver::Click("btnApplyColor"));
    EXPECT_EQ(Message(), "NOT Enough Coins");
    EXPECT_EQ(ModelPaint(), engine::Color(0, 0, 1, 1));  // the preview stays
    EXPECT_TRUE(UiDriver::IsActive("imgColor"));
    EXPECT_EQ(Player().Coins(), 499);
    EXPECT_FALSE(PlayerPrefs::HasKey("CarOK0STR_COLOR_B"));

    SetCoins(500);
    ASSERT_TRUE(UiDriver::Click("btnApplyColor"));
    EXPECT_EQ(Message(), "Success");
    EXPECT_EQ(PlayerPrefs::GetFloat("CarOK0STR_COLOR_B", -1), 1.0f);
    // The stored red is 0, so the fallback is -1: with a fallback of 0 a missing key would pass as
    // a saved one.
    EXPECT_EQ(PlayerPrefs::GetFloat("CarOK0STR_COLOR_R", -1), 0.0f);
    EXPECT_EQ(CarAt(kCoinCar).color, engine::Color(0, 0, 1, 1));
    EXPECT_EQ(Player().Coins(), 0);
    EXPECT_FALSE(UiDriver::IsActive("imgColor"));
    EXPECT_TRUE(UiDriver::IsActive("imgData"));
    EXPECT_TRUE(UiDriver::IsActive("btnNextCar"));

    // Closing the page after another preview returns to the paint just bought.
    ASSERT_TRUE(UiDriver::Click("btnColor"));
    ASSERT_TRUE(UiDriver::Click("btnColorRed"));
    ASSERT_TRUE(UiDriver::Click("btnColorClose"));
    EXPECT_EQ(ModelPaint(), engine::Color(0, 0, 1, 1));
    EXPECT_NE(ModelPaint(), stored);
}

// ---- The garage: the model on the stand ---------------------------------------------------------

TEST_F(GarageTest, TheModelOnTheStandIsAStillSilentExhibit) {
    Build();
    ShowCar(kCoinCar);
    // A few frames give the model's components the chance to start and update, which is when a car
    // would begin to move or make a sound.
    Frames(3);
    GameObject* model = cars->CurrCarObj.get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform().parent(), &carPos->transform());
    EXPECT_EQ(model->transform().localPosition, engine::Vector3::zero());
    EXPECT_EQ(model->transform().localScale, engine::Vector3::one());
    EXPECT_TRUE(model->GetComponent<engine::Rigidbody>()->isKinematic);
    for (auto* listener : model->GetComponentsInChildren<engine::AudioListener>(true))
        EXPECT_FALSE(listener->isActiveAndEnabled());
    auto* audio = model->GetComponent<LineCarAudio>();
    ASSERT_NE(audio, nullptr);
    // The source must be both stopped and switched off; a source that was merely stopped could be
    // started again.
    EXPECT_FALSE(audio->source->isPlaying());
    EXPECT_FALSE(audio->source->isActiveAndEnabled());
    EXPECT_EQ(GameMgr::Get().triggerScoreCar.get(), nullptr);  // the race's near-miss field is left alone
    // The log is not cleared in this case, so these two counts also cover start-up and the
    // building of the screens.
    EXPECT_EQ(Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(Count(engine::LogLevel::Error), 0);
}

TEST_F(GarageTest, ACarWithoutAModelLeavesTheStandEmptyWithAnError) {
    Build();
    ShowCar(kCoinCar);
    logged.clear();
    // The model index and the car are separate arguments. There is no model 99, so the stand is
    // emptied, removing the model shown before, while the stats come from the car passed in and
    // still appear.
    cars->ShowCar(99, CarAt(kCoinCar));
    EXPECT_EQ(cars->CurrCarObj.get(), nullptr);
    EXPECT_EQ(Count(engine::LogLevel::Error, "ui"), 1);
    EXPECT_EQ(UiDriver::TextOf("txtCarCoin"), "1000");  // the stats still show
}

// ---- The garage: leaving and the shortcuts ------------------------------------------------------

TEST_F(GarageTest, OpeningTheGarageResetsItsPagesAndBackPanel) {
    Build();
    // With all three gift packs and the removal of ads owned, their buttons have nothing left to
    // offer. ShowPanel decides whether to show them, so ownership has to be set before it runs.
    Player().Gift0(true);
    Player().Gift1(true);
    Player().Gift2(true);
    Player().RemoveAds(true);
    // A value left over from a race. Opening the garage must reset it to Normal, or the next visit
    // to the menu would be sent on to the garage again.
    GameMgr::bp = BackPanel::CarUP;
    cars->ShowPanel();
    EXPECT_EQ(GameMgr::bp, BackPanel::Normal);
    EXPECT_TRUE(cars->IsShown());
    EXPECT_TRUE(stand->activeSelf());
    EXPECT_FALSE(UiDriver::IsActive("btnGift"));
    EXPECT_FALSE(UiDriver::IsActive("btnRemoveAds"));
    EXPECT_TRUE(UiDriver::IsActive("imgData"));
    EXPECT_FALSE(UiDriver::IsActive("imgColor"));

    ASSERT_TRUE(UiDriver::Click("cars.btnBack"));
    EXPECT_FALSE(cars->IsShown());
    EXPECT_FALSE(stand->activeSelf());
    EXPECT_TRUE(menu->IsShown());
    // The model is destroyed at the end of the frame, so the stand counts as empty only after one
    // has run.
    Frames(1);
    EXPECT_EQ(carPos->transform().childCount(), 0);
}

TEST_F(GarageTest, TheShortcutsThatWaitForTheShopSaySoAndTheSettingsOpen) {
    Build();
    ShowCar(kCoinCar);
    for (const char* button :
         {"btnOpenShopPanel1", "btnOpenShopPanel2", "btnGift", "btnRemoveAds", "btnBonus"}) {
        SCOPED_TRACE(button);
        window->txt->text.clear();
        ASSERT_TRUE(UiDriver::Click(button));
        EXPECT_EQ(Message(), StoreEntry::kNotYet);
    }
    ASSERT_TRUE(UiDriver::Click("cars.btnGame2"));
    ASSERT_FALSE(platform::HostBridge::requests.empty());
    EXPECT_EQ(platform::HostBridge::requests.back().target, "market://details?id=com.korvane.siblingtwo");
    ASSERT_TRUE(platform::HostNotice::Current());  // the host says what became of the link

    // The settings open on top of the paint page. That page has to give way, and closing the
    // settings must bring back the stats instead of the swatches.
    ASSERT_TRUE(UiDriver::Click("btnColor"));
    ASSERT_TRUE(UiDriver::Click("btnSet"));
    EXPECT_TRUE(set->IsShown());
    EXPECT_FALSE(UiDriver::IsActive("imgColor"));
    ASSERT_TRUE(UiDriver::Click("set.btnClose"));
    EXPECT_FALSE(set->IsShown());
    EXPECT_TRUE(UiDriver::IsActive("imgData"));
}

// ---- The title menu ----------------------------------------------------------------------------

TEST_F(GarageTest, TheMenuOpensTheScreenTheRaceLeftInBackPanel) {
    Build();
    // Each row gives the value a race leaves behind, the car that was current, and what must open.
    // NextCar moves one car on before the garage shows, so 3 becomes 4 and the last car, 10, wraps
    // to 0.
    const struct {
        BackPanel bp;
        int carBefore;
        bool menuShown;
        int carAfter;  // -1: no garage
    } rows[] = {
        {BackPanel::Normal, 3, true, -1},
        {BackPanel::Cars, 3, false, 3},
        {BackPanel::CarUP, 3, false, 3},
        {BackPanel::NextCar, 3, false, 4},
        {BackPanel::NextCar, kLastCar, false, 0},
        {BackPanel::Gift, 3, false, 3},  // no shop yet: on to the garage
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.bp));
        // The rows share one set of screens, so both are hidden and the game state is reset first;
        // otherwise a screen opened by the previous row could pass for one opened by this row.
        menu->Hide();
        cars->Hide();
        GameR::gameState = GameStateRyx::NONE;
        CarManager::Get().currentCar = &CarAt(r.carBefore);
        GameMgr::bp = r.bp;
        menu->ShowPanel();
        EXPECT_EQ(menu->IsShown(), r.menuShown);
        EXPECT_EQ(cars->IsShown(), r.carAfter >= 0);
        if (r.carAfter >= 0) {
            EXPECT_EQ(Current().id, r.carAfter);
            EXPECT_EQ(cars->CurrCarObj->name, ModelName(r.carAfter));
            EXPECT_EQ(GameMgr::bp, BackPanel::Normal);
        }
        EXPECT_EQ(GameR::gameState, GameStateRyx::MENU);
    }
}

TEST_F(GarageTest, TheFirstFrameOpensTheMenuAndThawsTime) {
    Build();
    // Time is frozen as it would be after a paused race. The menu's first frame has to set the
    // scale back to 1 before it hands over to the screen named by bp.
    engine::Time::SetTimeScale(0);
    GameMgr::bp = BackPanel::Cars;
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(cars->IsShown());
    EXPECT_FALSE(menu->IsShown());
    EXPECT_EQ(MessageWindow::Instance, window);
}

TEST_F(GarageTest, PlayCountsItsGiftOffersAndGoesToTheGarage) {
    Build();
    Frames(1);
    // Four presses, one more than the counter takes: it reads 1, 2, 3 and then stays at 3. Going
    // back to the menu after each press makes the play button available again.
    for (int press = 1; press <= 4; ++press) {
        SCOPED_TRACE(press);
        ASSERT_TRUE(UiDriver::Click("btnPlay"));
        EXPECT_EQ(GameMgr::Get().showGiftNum, std::min(press, 3));
        EXPECT_FALSE(menu->IsShown());
        EXPECT_TRUE(cars->IsShown());
        ASSERT_TRUE(UiDriver::Click("cars.btnBack"));
        ASSERT_TRUE(menu->IsShown());
    }
    EXPECT_FALSE(AskedForShop());
}

TEST_F(GarageTest, PlayWithEveryGiftPackOwnedStillCountsThePress) {
    Build();
    Frames(1);
    Player().Gift0(true);
    Player().Gift1(true);
    Player().Gift2(true);
    // With every pack owned there is nothing to offer, but the press must still be counted and
    // still lead to the garage.
    ASSERT_TRUE(UiDriver::Click("btnPlay"));
    EXPECT_EQ(GameMgr::Get().showGiftNum, 1);
    EXPECT_TRUE(cars->IsShown());
    EXPECT_FALSE(UiDriver::IsActive("btnGift"));
}

// ---- Quit and more games ------------------------------------------------------------------------

TEST_F(GarageTest, TheMorePageAndTheQuitConfirmationShareOnePanel) {
    Build();
    Frames(1);
    // The panel is first opened as the page of other games, with the answer buttons hidden.
    // Showing it again below as the quit question proves that this hiding does not carry over.
    ASSERT_TRUE(UiDriver::Click("btnMore"));
    EXPECT_TRUE(share->IsShown());
    EXPECT_EQ(UiDriver::TextOf("txtTitle"), "MORE");
    EXPECT_FALSE(UiDriver::IsActive("btnYes"));
    EXPECT_FALSE(UiDriver::IsActive("btnNo"));
    ASSERT_TRUE(UiDriver::Click("share.btnGame1"));
    ASSERT_FALSE(platform::HostBridge::requests.empty());
    EXPECT_EQ(platform::HostBridge::requests.back().target, "market://details?id=com.korvane.siblingone");

    share->ShowPanel();  // right after HideYesNo: the confirmation, whole
    EXPECT_EQ(UiDriver::TextOf("txtTitle"), "QUIT");
    EXPECT_TRUE(UiDriver::IsActive("btnYes"));
    ASSERT_TRUE(UiDriver::Click("btnNo"));
    EXPECT_FALSE(share->IsShown());
    EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_F(GarageTest, ExitAsksForConfirmationAndYesQuits) {
    Build();
    Frames(1);
    // The press only asks: the state becomes EXIT and the question appears, but no quit is
    // requested until the answer is yes.
    ASSERT_TRUE(UiDriver::Click("btnExit"));
    EXPECT_EQ(GameR::gameState, GameStateRyx::EXIT);
    EXPECT_TRUE(share->IsShown());
    EXPECT_EQ(UiDriver::TextOf("txtTitle"), "QUIT");
    EXPECT_FALSE(engine::Application::quitRequested());
    ASSERT_TRUE(UiDriver::Click("btnYes"));
    EXPECT_TRUE(engine::Application::quitRequested());
}

// ---- The promotion pop-up -----------------------------------------------------------------------

TEST_F(GarageTest, ThePromotionShowsOnTheFirstThreeRequestsAndCountsEveryOne) {
    Build();
    for (int request = 1; request <= 4; ++request) {
        SCOPED_TRACE(request);
        promotion->HidePanel();
        // Emptied before each request, so a filled sprite must come from this one. The fourth
        // request is counted but shows nothing, and the sprite stays empty.
        promotion->TGIcon->sprite.clear();
        promotion->ShowPanel();
        EXPECT_EQ(GameMgr::Get().tgcount, request);
        if (request <= 3) {
            EXPECT_TRUE(promotion->IsShown());
            // The game picked is not known beforehand, so its range is checked first and the
            // expected icon and banner names are then built from the index itself.
            ASSERT_GE(promotion->index, 0);
            ASSERT_LT(promotion->index, 3);
            EXPECT_EQ(promotion->TGIcon->sprite, "Promo/icon" + std::to_string(promotion->index));
            EXPECT_EQ(promotion->TGXc->sprite, "Promo/banner" + std::to_string(promotion->index));
        } else {
            EXPECT_FALSE(promotion->IsShown());
            EXPECT_TRUE(promotion->TGIcon->sprite.empty());
        }
    }
}

TEST_F(GarageTest, ThePromotedGameOpensItsOwnStorePage) {
    Build();
    promotion->ShowPanel();
    for (int index : {0, 1, 2}) {
        // The button looks up the index when it is pressed, so setting it by hand reaches all
        // three store pages without depending on which game the panel picked.
        promotion->index = index;
        ASSERT_TRUE(UiDriver::Click("btnGame3"));
        ASSERT_FALSE(platform::HostBridge::requests.empty());
        EXPECT_EQ(platform::HostBridge::requests.back().target,
                  "market://details?id=" + PopularizeView::StorePage(index));
    }
    EXPECT_EQ(PopularizeView::StorePage(2), "com.korvane.siblingthree");
    // An index past the last game gives an empty name.
    EXPECT_EQ(PopularizeView::StorePage(3), "");
    ASSERT_TRUE(UiDriver::Click("promotion.btnClose"));
    EXPECT_FALSE(promotion->IsShown());
}

// ---- Map and mode select ------------------------------------------------------------------------

TEST_F(GarageTest, TheGaragesNextButtonOpensTheMapPageAndThePromotion) {
    Build();
    // The lock is set before the map opens, because the overlays and prices are brought up to date
    // on opening. Map 0 stays unlocked for comparison.
    MapManager::Get().mapList[1]->Locked(true);
    ShowCar(kCoinCar);
    ASSERT_TRUE(UiDriver::Click("cars.btnNext"));
    EXPECT_TRUE(map->IsShown());
    EXPECT_TRUE(UiDriver::IsActive("imgScene"));
    EXPECT_FALSE(UiDriver::IsActive("imgType"));
    EXPECT_FALSE(display->activeSelf());
    EXPECT_TRUE(promotion->IsShown());
    EXPECT_FALSE(UiDriver::IsActive("btnLocked0"));
    EXPECT_TRUE(UiDriver::IsActive("btnLocked1"));
    EXPECT_EQ(UiDriver::TextOf("txtMapPrice1"), "5000");

    ASSERT_TRUE(UiDriver::Click("map.btnNext"));  // the mode page hides the promotion
    EXPECT_FALSE(promotion->IsShown());
    // Back leaves one level at a time: first from the modes to the maps, then from the maps to the
    // garage, which also brings the car display back.
    ASSERT_TRUE(UiDriver::Click("map.btnBack"));
    EXPECT_TRUE(UiDriver::IsActive("imgScene"));
    EXPECT_TRUE(map->IsShown());
    ASSERT_TRUE(UiDriver::Click("map.btnBack"));
    EXPECT_FALSE(map->IsShown());
    EXPECT_TRUE(display->activeSelf());
    EXPECT_TRUE(cars->IsShown());
}

TEST_F(GarageTest, ALockedMapIsBoughtWithItsPriceAndBecomesCurrent) {
    Build();
    Map& second = *MapManager::Get().mapList[2];
    second.Locked(true);
    map->ShowPanel();
    map->ShowScene();

    // One coin below the price of 5000. The overlay, the wallet and the current map must all stay
    // as they were.
    SetCoins(4999);
    ASSERT_TRUE(UiDriver::Click("btnLocked2"));
    EXPECT_EQ(Message(), "NOT Enough Coins");
    EXPECT_TRUE(UiDriver::IsActive("btnLocked2"));
    EXPECT_EQ(Player().Coins(), 4999);
    EXPECT_EQ(MapManager::Get().currentMap->Id(), 0);

    // This is the map's own button and not its lock overlay. Pressing it while the map is locked
    // just explains; it must not select the map.
    ASSERT_TRUE(UiDriver::Click("btnMap2"));
    EXPECT_EQ(Message(), "UnLocked");
    EXPECT_EQ(MapManager::Get().currentMap->Id(), 0);

    // Ten coins above the price, so the label has to show the change left over. Buying also makes
    // the map current, with no second press on it.
    SetCoins(5010);
    ASSERT_TRUE(UiDriver::Click("btnLocked2"));
    EXPECT_FALSE(UiDriver::IsActive("btnLocked2"));
    EXPECT_EQ(Player().Coins(), 10);
    EXPECT_EQ(UiDriver::TextOf("map.txtPlayerCoin"), "10");
    EXPECT_EQ(MapManager::Get().currentMap, &second);
    EXPECT_EQ(PlayerPrefs::GetString("STR_MAPLOCKED2"), "false");
}

TEST_F(GarageTest, PickingAMapMovesTheHighlightOntoIt) {
    Build();
    map->ShowPanel();
    map->ShowScene();
    ASSERT_TRUE(UiDriver::Click("btnMap1"));
    EXPECT_EQ(MapManager::Get().currentMap->Id(), 1);
    // Centres as UiDriver reports them are compared, so the check does not depend on how the frame
    // is moved over the button.
    engine::Vector2 frame, button;
    ASSERT_TRUE(UiDriver::CentreOf("imgMapbg", frame));
    ASSERT_TRUE(UiDriver::CentreOf("btnMap1", button));
    EXPECT_NEAR(frame.x, button.x, 0.01f);
    EXPECT_NEAR(frame.y, button.y, 0.01f);
}

TEST_F(GarageTest, PoliceFollowsTheLastModeOneOfTheVisit) {
    Build();
    map->ShowPanel();
    map->ShowScene();
    EXPECT_FALSE(GameMgr::Get().police);
    // The police flag is set by choosing the first mode and survives a change to the second;
    // opening the map screen again is what clears it.
    ASSERT_TRUE(UiDriver::Click("map.btnNext"));
    ASSERT_TRUE(UiDriver::Click("btnType0"));
    EXPECT_TRUE(GameMgr::Get().police);
    ASSERT_TRUE(UiDriver::Click("btnType1"));
    EXPECT_TRUE(GameMgr::Get().police);  // only opening the screen clears it
    EXPECT_EQ(MapManager::Get().currentMap->type, Map::Type::Two);
    engine::Vector2 frame, button;
    ASSERT_TRUE(UiDriver::CentreOf("imgMapbg2", frame));
    ASSERT_TRUE(UiDriver::CentreOf("btnType1", button));
    EXPECT_NEAR(frame.x, button.x, 0.01f);
    map->ShowPanel();
    EXPECT_FALSE(GameMgr::Get().police);
}

TEST_F(GarageTest, ThePlayButtonSetsPoliceInModeOneAndLoadsThatMapsRace) {
    Build();
    map->ShowPanel();
    map->ShowScene();
    ASSERT_TRUE(UiDriver::Click("btnMap1"));
    ASSERT_TRUE(UiDriver::Click("map.btnNext"));
    // The map is already in mode one without a mode button having been pressed, so the play button
    // itself has to raise the police flag.
    ASSERT_EQ(MapManager::Get().currentMap->type, Map::Type::One);  // no mode pressed
    ASSERT_TRUE(UiDriver::Click("map.btnPlay"));
    EXPECT_TRUE(GameMgr::Get().police);
    EXPECT_EQ(GameR::gameState, GameStateRyx::GAMEPLAY);
    // The loading picture appears at once, while the scene changes during the next frame. Map 1
    // leads to the scene "Play1". After that frame the screens built here are gone and their
    // pointers must not be used.
    EXPECT_TRUE(map->load->activeSelf());
    Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Play1");
}

TEST_F(GarageTest, TheModePageShowsTheThreeModeRecords) {
    Build();
    Player().Score0(120);
    Player().Score1(340);
    Player().Score2(560);
    // Another map and another mode are made current on purpose: the three records belong to the
    // player and must read the same whatever is selected.
    MapManager::Get().currentMap = MapManager::Get().mapList[2].get();
    MapManager::Get().currentMap->type = Map::Type::Timer;
    map->ShowPanel();
    map->ShowScene();
    ASSERT_TRUE(UiDriver::Click("map.btnNext"));
    EXPECT_EQ(UiDriver::TextOf("txtTypeScore0"), "120");
    EXPECT_EQ(UiDriver::TextOf("txtTypeScore1"), "340");
    EXPECT_EQ(UiDriver::TextOf("txtTypeScore2"), "560");
}

// ---- Settings -----------------------------------------------------------------------------------

TEST_F(GarageTest, TheSettingsWindowShowsAndStoresEachSetting) {
    Build();
    // The settings are given known values before the window opens, since opening is when it reads
    // them. The first checks then prove that it shows the stored state and not defaults of its
    // own.
    SetManager::Get().SoundMute(false);
    SetManager::Get().UseMirrors(true);
    SetManager::Get().ControlType(1);
    SetManager::Get().CameraType(2);
    set->ShowSeting();
    EXPECT_TRUE(UiDriver::IsActive("imgSet"));
    EXPECT_EQ(UiDriver::TextOf("txtSound"), "ON");
    EXPECT_EQ(UiDriver::TextOf("txtMirrors"), "ON");
    EXPECT_EQ(set->imgSound->sprite, "UI/on");
    EXPECT_EQ(set->dropControl->value(), 1);
    EXPECT_EQ(set->dropCamera->value(), 2);

    // The saved flag is the reverse of the label: "Mute" is "true" when the text says OFF. A
    // second press restores both.
    ASSERT_TRUE(UiDriver::Click("btnSound"));
    EXPECT_EQ(UiDriver::TextOf("txtSound"), "OFF");
    EXPECT_EQ(set->imgSound->sprite, "UI/off");
    EXPECT_EQ(PlayerPrefs::GetString("Mute"), "true");
    ASSERT_TRUE(UiDriver::Click("btnSound"));
    EXPECT_EQ(UiDriver::TextOf("txtSound"), "ON");
    EXPECT_EQ(PlayerPrefs::GetString("Mute"), "false");

    ASSERT_TRUE(UiDriver::Click("btnMirrors"));
    EXPECT_EQ(UiDriver::TextOf("txtMirrors"), "OFF");
    EXPECT_EQ(PlayerPrefs::GetString("STR_MIRRORS"), "false");

    // Select acts as the player's pick, so the new value must reach both the manager and the store
    // without the window being closed first.
    ASSERT_TRUE(set->dropControl->Select(2));
    EXPECT_EQ(SetManager::Get().ControlType(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("STR_CONTROL", -1), 2);
    ASSERT_TRUE(set->dropCamera->Select(3));
    EXPECT_EQ(PlayerPrefs::GetInt("STR_CAMERA", -1), 3);
}

// ---- The reward hook ----------------------------------------------------------------------------

TEST_F(GarageTest, AFreeCoinsRewardRefreshesBothCoinCounters) {
    Build();
    ShowCar(kCoinCar);
    map->ShowPanel();
    SetCoins(100);
    // Both labels are first brought to 100, so the 5100 below must come from the reward, which has
    // to refresh the garage and the map alike.
    cars->UpdateCoin();
    map->UpdateCoins();
    GameInterface::gameInterface->AddCoins(5000);
    EXPECT_EQ(Player().Coins(), 5100);
    EXPECT_EQ(UiDriver::TextOf("cars.txtPlayerCoin"), "5100");
    EXPECT_EQ(UiDriver::TextOf("map.txtPlayerCoin"), "5100");
    EXPECT_EQ(Message(), "Got 5000 Coins.");
}

// ---- Wiring -------------------------------------------------------------------------------------

TEST_F(GarageTest, AScreenWithoutARequiredWidgetStopsAndNamesIt) {
    const struct {
        const char* message;
        std::function<void()> unwire;
    } cases[] = {
        {"CarsView.btnUpAcc is not wired", [this] { cars->btnUpAcc = nullptr; }},
        {"MapView: btnLockeds and txtMapPrices need one entry per map",
         [this] { map->btnLockeds.pop_back(); }},
        {"MenuView.messageWindow is not wired", [this] { menu->messageWindow = nullptr; }},
        {"SetView.dropCamera is not wired", [this] { set->dropCamera = nullptr; }},
        {"ShareView.btnYes is not wired", [this] { share->btnYes = nullptr; }},
        {"PopularizeView: icons and xcs need one entry each", [this] { promotion->xcs.pop_back(); }},
    };
    // A death check runs its statement in a child process, so Build is executed there and this
    // process never gets any screens. Each row therefore starts from the same unbuilt fixture, and
    // the expected text has to name the widget its row removed.
    for (const auto& c : cases) EXPECT_DEATH(Build(c.unwire), c.message);
}

TEST_F(GarageTest, TheRouletteWidgetsMayBeLeftOut) {
    // The roulette button is optional: without it the garage must still open, unlike the required
    // widgets above.
    Build([this] { cars->btnBonus = nullptr; });
    ShowCar(kCoinCar);
    EXPECT_TRUE(cars->IsShown());
}

// ---- The roulette from the garage ----------------------------------------------------------------

class GarageRouletteTest : public GarageTest {
protected:
    // The garage with its roulette page: three prizes on a strip across the marker, and the Bonus.
    void BuildWithRoulette() {
        // The hook meant for removing widgets is used here to add them, as it is the last moment
        // before the screens wake. The garage and the Bonus are given the same two buttons, so
        // locking them during a spin affects both.
        Build([this] {
            GameObject* page = Page("imgBonus", cars->UIRoot);
            cars->imgBonus = page->GetComponent<Image>();
            cars->btnBonusStart = MakeButton("btnBonusStart", page);
            cars->btnBonusBack = MakeButton("btnBonusBack", page);
            bonus = canvas->AddComponent<Bonus>();
            bonus->btnBonusStart = cars->btnBonusStart;
            bonus->btnBonusBack = cars->btnBonusBack;
            for (int i = 0; i < 3; ++i) {
                Image* prize = MakeImage("prize" + std::to_string(i), page);
                // The prizes sit at -96, 0 and 96. They are 96 wide, so they join edge to edge,
                // and the middle one starts under the marker at 0. They pay 100, 200 and 300 coins
                // from left to right.
                prize->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {
                    -96.0f + 96.0f * static_cast<float>(i), 0};
                bonus->imgBonus.push_back(prize);
                bonus->prizes.push_back({100 * (i + 1), 0});
            }
            bonus->check = MakeImage("check", page);
            bonus->check->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {0, 0};
            bonus->ac = AnimationCurve({{0, 2, 0, 0}, {1, 1, 0, 0}}, AnimationCurve::WrapMode::Clamp);
            bonus->ac2 = AnimationCurve({{0, 0.5f, 0, 0}, {1, 0.5f, 0, 0}}, AnimationCurve::WrapMode::Clamp);
            cars->bonus = bonus;
            // Hidden like the other pages until its button opens it.
            page->SetActive(false);
        });
        ShowCar(kCoinCar);
    }
    bool Pressable(const char* name) const {
        return UiDriver::Find(name)->GetComponent<Button>()->interactable;
    }
    void RunUntilIdle() {
        // At most 1200 frames, which is 20 seconds at 60 frames per second. The limit turns a spin
        // that does not stop into a failed check instead of an endless loop.
        for (int i = 0; i < 20 * 60 && bonus->isStart; ++i) Frames(1);
        ASSERT_FALSE(bonus->isStart);
    }

    Bonus* bonus = nullptr;
};

TEST_F(GarageRouletteTest, ThePageTakesThePlaceOfTheDisplayAndBackBringsItAllBack) {
    BuildWithRoulette();
    ASSERT_TRUE(UiDriver::Click("btnBonus"));
    EXPECT_TRUE(UiDriver::IsActive("imgBonus"));
    EXPECT_FALSE(display->activeSelf());  // two levels above CarPos
    EXPECT_FALSE(UiDriver::IsActive("cars.btnBack"));
    ASSERT_TRUE(UiDriver::Click("btnBonusBack"));
    EXPECT_FALSE(UiDriver::IsActive("imgBonus"));
    EXPECT_TRUE(display->activeSelf());
    // The display was switched off above the stand, whose own flag did not change; showing the
    // display again is enough to make the car visible.
    EXPECT_TRUE(stand->activeSelf());
    EXPECT_TRUE(UiDriver::IsActive("cars.btnBack"));
}

TEST_F(GarageRouletteTest, ASpinCostsOneDiamondAndWithoutOneNothingHappens) {
    BuildWithRoulette();
    ASSERT_TRUE(UiDriver::Click("btnBonus"));

    SetTickets(0);
    logged.clear();
    ASSERT_TRUE(UiDriver::Click("btnBonusStart"));
    EXPECT_FALSE(bonus->isStart);
    EXPECT_TRUE(Said().empty());  // no message for a spin without a diamond
    EXPECT_EQ(PlayerPrefs::GetInt(::Player::STR_TICKETS, -1), 0);

    // Two diamonds, so one is left after the charge and a second charge would show. It is taken
    // when the spin starts, both in the wallet and in the store, not when the prize is paid.
    SetTickets(2);
    ASSERT_TRUE(UiDriver::Click("btnBonusStart"));
    EXPECT_TRUE(bonus->isStart);
    EXPECT_EQ(Player().Tickets(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(::Player::STR_TICKETS, -1), 1);
    EXPECT_EQ(UiDriver::TextOf("txtPlayerTickets"), "1");
    EXPECT_FALSE(Pressable("btnBonusStart"));
    EXPECT_FALSE(Pressable("btnBonusBack"));

    // While it spins, neither the locked buttons nor a direct call spend or leave.
    Frames(30);
    // The results of these clicks are ignored, since the buttons are locked at this point. The
    // direct calls that follow bypass the buttons, so the methods themselves have to refuse while
    // the wheel is turning.
    UiDriver::Click("btnBonusStart");
    UiDriver::Click("btnBonusBack");
    cars->BonusStart();
    cars->ShowBonus(false);
    EXPECT_EQ(Player().Tickets(), 1);
    EXPECT_TRUE(UiDriver::IsActive("imgBonus"));
    EXPECT_FALSE(display->activeSelf());

    // Read during the spin, before the prize is paid. Stopping on prize 1, for example, must add
    // 200 coins to this amount.
    const int coins = Player().Coins();
    RunUntilIdle();
    EXPECT_TRUE(Pressable("btnBonusStart"));
    EXPECT_TRUE(Pressable("btnBonusBack"));
    ASSERT_GE(bonus->landed, 0);
    // The garage's labels show the paid prize.
    EXPECT_EQ(Player().Coins(), coins + 100 * (bonus->landed + 1));
    EXPECT_EQ(UiDriver::TextOf("cars.txtPlayerCoin"), std::to_string(Player().Coins()));
}

TEST_F(GarageRouletteTest, WithoutARouletteItsButtonsSaySoAndTakeNothing) {
    Build();
    ShowCar(kCoinCar);
    const int tickets = Player().Tickets();
    window->txt->text.clear();
    // Called directly, because Build alone makes no start button. The call must answer with the
    // message and leave the diamonds untouched.
    cars->BonusStart();
    EXPECT_EQ(Message(), StoreEntry::kNotYet);
    EXPECT_EQ(Player().Tickets(), tickets);
}

// ---- Decoration ---------------------------------------------------------------------------------

class GarageDecorTest : public GarageTest {};

TEST_F(GarageDecorTest, TheStandTurnsTheBackdropScrollsAndTheTweenHoldsForHalfASecond) {
    // Declared outside the block so that they outlive the build scope, which has to end before the
    // first frame for these components to wake.
    CarContainerRotate* turn;
    Parallax* backdrop;
    TweenRight2Left* tween;
    engine::RectTransform* pinned;
    {
        engine::BuildScope scope;
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>()->Stretch();
        turn = GameObject::Create("Stand")->AddComponent<CarContainerRotate>();
        // Degrees per second: seven frames of 0.1 s make the 21 degrees checked at the end.
        turn->speed = 30;
        GameObject* picture = Widget("Backdrop", canvas);
        backdrop = picture->AddComponent<Parallax>();
        backdrop->speed = 0.25f;
        backdrop->start = 1;
        GameObject* panel = Widget("Panel", canvas);
        pinned = panel->GetComponent<engine::RectTransform>();
        // The place the tween must hold. It is set before the first frame, because that is when
        // the position is recorded.
        pinned->anchoredPosition = {40, 50};
        tween = panel->AddComponent<TweenRight2Left>();
    }
    Frames(1, 0.1f);                       // Start records the pinned position before the first update
    pinned->anchoredPosition = {300, 50};  // something slides it away
    // Three frames have now passed, 0.3 s, so the hold is still on and must have undone the move
    // to 300.
    Frames(2, 0.1f);
    EXPECT_EQ(pinned->anchoredPosition, (engine::Vector2{40, 50}));
    EXPECT_FALSE(tween->IsComplete);
    Frames(3, 0.1f);  // 0.6 s: released
    EXPECT_TRUE(tween->IsComplete);
    // The same move again, now that the hold is over: this time it has to stay.
    pinned->anchoredPosition = {300, 50};
    Frames(1, 0.1f);
    EXPECT_EQ(pinned->anchoredPosition, (engine::Vector2{300, 50}));

    // Seven frames of 0.1 s since launch: the stand has turned 21 degrees, the backdrop sits at
    // 1 + 0.7 * 0.25.
    EXPECT_NEAR(engine::Time::time(), 0.7f, 1e-4f);
    const engine::Vector3 forward = turn->transform().forward();
    // The angle is measured from the z axis towards x, so a stand that has not turned gives 0.
    EXPECT_NEAR(std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f, 21.0f, 1e-2f);
    EXPECT_NEAR(backdrop->offset.x, 1.175f, 1e-5f);
    EXPECT_EQ(backdrop->offset.y, 0.0f);
    EXPECT_EQ(backdrop->gameObject().GetComponent<Image>()->textureOffset, backdrop->offset);
}

}  // namespace
