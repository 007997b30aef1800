/*
 * Drives the garage screen: it puts a copy of the current car on the stand, shows its figures, and
 * handles browsing, buying, upgrading and painting. CarManager's currentCar is the car that the
 * purchase, upgrade and paint handlers act on, while its currentColor holds a paint preview until
 * it is applied or dropped. Opening the panel rebuilds the model and resets the page to the stats
 * view, and each browse step replaces the model and redraws the figures. Handlers that spend money
 * charge the player first, then change the car, then refresh the labels. The stand lies outside
 * the panel's own show and hide, so it is switched along with it.
 */
#include "game/ui/CarsView.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Car.h"
#include "game/core/CarManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameData.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayShare.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/PrefsStore.h"
#include "game/services/GameManager.h"
#include "game/store/StoreClass.h"
#include "game/ui/MapView.h"
#include "game/ui/MenuView.h"
#include "game/ui/PopularizeView.h"
#include "game/ui/ScreenButtons.h"
#include "game/ui/SetView.h"
#include "game/ui/StoreEntry.h"
#include "game/ui/TextFormat.h"
#include "game/vehicle/LineCarAudio.h"
#include "game/vehicle/SoundManager.h"
#include "game/world/TriggerScore.h"

namespace {

void SetShown(engine::Component* widget, bool shown) {
    widget->gameObject().SetActive(shown);
}

// One upgradeable stat: how the garage reads and raises its level, and what it answers.
struct Stat {
    // Getter and setter are overloads of one name on Car; the member types here select the right
    // one, which lets one Upgrade function serve the four stats.
    int (Car::*level)() const;
    void (Car::*setLevel)(int);
    // A reference to the game's table, not a copy. The row is the car id and the column is the
    // level the car has now.
    const std::array<GameData::PriceRow, GameData::kCarCount>& prices;
    const char* diamondRefusal;
};

const Stat kSpeed{&Car::SpeedLevel, &Car::SpeedLevel, GameData::upMaxSpeed, "NOT Diamond"};
const Stat kBrake{&Car::BrakeLevel, &Car::BrakeLevel, GameData::upBrake, "NOT Enough Diamond"};
const Stat kFuel{&Car::FuelLevel, &Car::FuelLevel, GameData::upFuel, "NOT Enough Diamond"};
const Stat kAcc{&Car::AccLevel, &Car::AccLevel, GameData::upAcc, "NOT Enough Diamond"};

// The price text of a stat's next level; the tables price the top level at 0.
std::string UpgradePrice(int price) {
    return price == 0 ? "Max" : std::to_string(price);
}

// The stat's value one level up (the same value at the top level) over the full bar.
float NextFill(const std::array<GameData::LevelRow, GameData::kCarCount>& table, const Car& car, int level,
               float full) {
    // At the top level, level + 1 is cut back to kTopLevel, so the index stays inside the row and
    // the next-level bar matches the current one.
    const int next = std::min(level + 1, CarsView::kTopLevel);
    return table[static_cast<size_t>(car.id)][static_cast<size_t>(next)] / full;
}

// A race car model, copied onto the stand and made a still exhibit: no listener competing with the
// scene's, no physics pushing it, no engine loop (LineCarAudio starts its loop when it wakes), and
// no near-miss volume claiming the race controller's field. Everything else the car carries only
// acts when a race drives it (LineCarControl waits for the input's Move and hides its cameras in
// the garage).
engine::GameObject* PlaceModel(int id, engine::Transform& mount) {
    const GameContext* context = GameContext::gameContext;
    const int count = context ? static_cast<int>(context->carModels.size()) : 0;
    // The order of the tests matters: with no context, count is 0, so id 0 already fails at id >=
    // count and the null context is never dereferenced.
    if (id < 0 || id >= count || !context->carModels[static_cast<size_t>(id)]) {
        engine::Log::Error("ui", "car " + std::to_string(id) + " has no model (the start scene holds " +
                                     std::to_string(count) + "); the stand stays empty");
        return nullptr;
    }
    // A copy is made under the mount, so the changes below affect the exhibit and leave the shared
    // model asset for the races.
    engine::GameObject* model =
        engine::Instantiate(*context->carModels[static_cast<size_t>(id)].asset, &mount);
    for (auto* listener : model->GetComponentsInChildren<engine::AudioListener>(true))
        listener->SetEnabled(false);
    if (auto* body = model->GetComponent<engine::Rigidbody>()) body->isKinematic = true;
    for (auto* audio : model->GetComponentsInChildren<LineCarAudio>(true)) {
        audio->SetEnabled(false);
        // Disabling the script does not by itself silence the audio source it refers to, so the
        // source is switched off as well.
        if (audio->source) audio->source->SetEnabled(false);
    }
    for (auto* volume : model->GetComponentsInChildren<TriggerScore>(true)) volume->SetEnabled(false);
    // Position and scale are set relative to the mount, so the stand alone decides where the car
    // appears and how large it is.
    model->transform().localPosition = engine::Vector3::zero();
    model->transform().localScale = engine::Vector3::one();
    return model;
}

}  // namespace

void CarsView::Awake() {
    PanelBase<CarsView>::Awake();
    // imgBonus, btnBonus, btnBonusBack, btnBonusStart and the four next-level bars are optional.
    constexpr const char* fix = "set it where the garage screen is built";
    // The checks come before the registrations below, and name the field that was left unset.
    CD_WIRED(UIRoot, "CarsView", fix);
    CD_WIRED(CarPos, "CarsView", fix);
    // ShowPanel, Hide and ShowBonus switch the parent on and off without testing it, so it must
    // exist from the start.
    CD_ASSERT(CarPos->transform().parent(), "CarsView: CarPos has no parent; put it under the display stand");
    CD_WIRED(objLock, "CarsView", fix);
    CD_WIRED(objNext, "CarsView", fix);
    CD_WIRED(imgData, "CarsView", fix);
    CD_WIRED(imgColor, "CarsView", fix);
    for (engine::Button* swatch : btnColors)
        CD_ASSERT(swatch, std::string("CarsView.btnColors holds an empty entry: ") + fix);
    CD_WIRED(txtCarCoin, "CarsView", fix);
    CD_WIRED(txtMaxSpeed, "CarsView", fix);
    CD_WIRED(txtMaxFuel, "CarsView", fix);
    CD_WIRED(txtBrake, "CarsView", fix);
    CD_WIRED(txtAcc, "CarsView", fix);
    CD_WIRED(imgSpeed, "CarsView", fix);
    CD_WIRED(imgBrake, "CarsView", fix);
    CD_WIRED(imgFuel, "CarsView", fix);
    CD_WIRED(imgAcc, "CarsView", fix);
    CD_WIRED(txtSpeedUpCoins, "CarsView", fix);
    CD_WIRED(txtBrakeUpCoins, "CarsView", fix);
    CD_WIRED(txtFuelUpCoins, "CarsView", fix);
    CD_WIRED(txtAccUpCoins, "CarsView", fix);
    for (engine::Image* icon : coinordiamond)
        CD_ASSERT(icon, std::string("CarsView.coinordiamond holds an empty entry: ") + fix);
    CD_WIRED(txtPlayerCoin, "CarsView", fix);
    CD_WIRED(txtPlayerTickets, "CarsView", fix);
    CD_WIRED(btnBack, "CarsView", fix);
    CD_WIRED(btnNext, "CarsView", fix);
    CD_WIRED(btnNextCar, "CarsView", fix);
    CD_WIRED(btnPreCar, "CarsView", fix);
    CD_WIRED(btnBuyCar, "CarsView", fix);
    CD_WIRED(btnGetFree, "CarsView", fix);
    CD_WIRED(btnColorClose, "CarsView", fix);
    CD_WIRED(btnRemoveAds, "CarsView", fix);
    CD_WIRED(btnUpSpeed, "CarsView", fix);
    CD_WIRED(btnUpBrake, "CarsView", fix);
    CD_WIRED(btnUpFuel, "CarsView", fix);
    CD_WIRED(btnUpAcc, "CarsView", fix);
    CD_WIRED(btnRank, "CarsView", fix);
    CD_WIRED(btnLevel, "CarsView", fix);
    CD_WIRED(btnColor, "CarsView", fix);
    CD_WIRED(btnApplyColor, "CarsView", fix);
    CD_WIRED(btnRate, "CarsView", fix);
    CD_WIRED(btnShare, "CarsView", fix);
    CD_WIRED(btnSet, "CarsView", fix);
    CD_WIRED(btnGame1, "CarsView", fix);
    CD_WIRED(btnGame2, "CarsView", fix);
    CD_WIRED(btnOpenShopPanel1, "CarsView", fix);
    CD_WIRED(btnOpenShopPanel2, "CarsView", fix);
    CD_WIRED(btnGift, "CarsView", fix);

    // The handler receives the pressed button, so one function serves the whole palette and reads
    // the colour from the button itself.
    for (engine::Button* swatch : btnColors)
        RegisterBtn(swatch, RegisterButton([this](engine::Button* b) { OnBtnColorClick(b); }));
    RegisterBtn(btnBack, RegisterNull([this] { OnBtnBackClick(); }));
    RegisterBtn(btnNext, RegisterNull([this] { OnBtnNextClick(); }));
    RegisterBtn(btnNextCar, RegisterNull([this] { ShowNextCar(); }));
    RegisterBtn(btnPreCar, RegisterNull([this] { ShowPreCar(); }));
    RegisterBtn(btnBuyCar, RegisterNull([this] { OnBtnBuyCarClick(); }));
    // This button, like rate and share below, goes straight to GameManager and passes through no
    // handler of this class, so no click sound is requested here.
    RegisterBtn(btnGetFree, RegisterNull(GameManager::GetFreeCoint));
    RegisterBtn(btnColorClose, RegisterNull([this] { OnBtnColorCloseClick(); }));
    RegisterBtn(btnRemoveAds, RegisterNull([this] { OnBtnRemoveAdsClick(); }));
    RegisterBtn(btnUpSpeed, RegisterNull([this] { OnBtnUpSpeedClick(); }));
    RegisterBtn(btnUpBrake, RegisterNull([this] { OnBtnUpBrakeClick(); }));
    RegisterBtn(btnUpFuel, RegisterNull([this] { OnBtnUpFuelClick(); }));
    RegisterBtn(btnUpAcc, RegisterNull([this] { OnBtnUpAccClick(); }));
    RegisterBtn(btnRank, RegisterNull([this] { OnBtnRankClick(); }));
    RegisterBtn(btnLevel, RegisterNull([this] { OnBtnLevelClick(); }));
    RegisterBtn(btnColor, RegisterNull([this] { ShowColor(); }));
    RegisterBtn(btnApplyColor, RegisterNull([this] { OnBtnApplyColorClick(); }));
    RegisterBtn(btnRate, RegisterNull(GameManager::RateGame));
    RegisterBtn(btnShare, RegisterNull(GameManager::ShareOther));
    RegisterBtn(btnSet, RegisterNull([this] { OnBtnSetClick(); }));
    // The number after the handler is the argument passed on each press: both buttons share
    // OnBtnGameClick and differ only in 1 and 2.
    RegisterBtn(btnGame1, RegisterNum([this](int id) { OnBtnGameClick(id); }), 1);
    RegisterBtn(btnGame2, RegisterNum([this](int id) { OnBtnGameClick(id); }), 2);
    // Open and back share ShowBonus; the registered value, true here and false for the back
    // button, tells it which was pressed.
    if (btnBonus) RegisterBtn(btnBonus, RegisterBool([this](bool b) { ShowBonus(b); }), true);
    if (btnBonusBack) RegisterBtn(btnBonusBack, RegisterBool([this](bool b) { ShowBonus(b); }), false);
    if (btnBonusStart) RegisterBtn(btnBonusStart, RegisterNull([this] { BonusStart(); }));
    RegisterBtn(btnOpenShopPanel1, RegisterNull([this] { OnBtnOpenShopClick(); }));
    RegisterBtn(btnOpenShopPanel2, RegisterNull([this] { OnBtnOpenShopClick(); }));
    RegisterBtn(btnGift, RegisterNull([this] { OnBtnGiftClick(); }));
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

void CarsView::ShowPanel() {
    // Owned packs and removed adverts stay owned, so their buttons never come back here.
    const PlayerManager& player = PlayerManager::Get();
    // The gift button goes only when all three packs are owned; while one is missing it stays as
    // it was.
    if (player.Gift2() && player.Gift1() && player.Gift0()) btnGift->gameObject().SetActive(false);
    if (player.RemoveAds()) btnRemoveAds->gameObject().SetActive(false);

    Show();
    // The stand has to be active again because Hide switches it off together with the panel.
    CarPos->transform().parent()->gameObject().SetActive(true);
    ShowCurrCar();
    UpdateCoin();
    UpdateTickets();
    // Music already playing is left alone, so returning to the garage does not restart the track.
    if (auto* sound = SoundManager::Instance; sound && !sound->isBGMPlaying()) sound->PlayBGM("BGM0");

    // The page state is set outright, not toggled: the garage may have been left with the paint
    // page open, or with both pages hidden by the settings button.
    SetShown(imgData, true);
    SetShown(imgColor, false);
    SetShown(btnNextCar, true);
    SetShown(btnPreCar, true);
    GameMgr::bp = BackPanel::Normal;
}

void CarsView::Hide() {
    // Hiding the panel alone would leave the car in view, so the stand follows it. The model
    // itself is kept; OnBtnBackClick destroys it separately.
    PanelBase<CarsView>::Hide();
    CarPos->transform().parent()->gameObject().SetActive(false);
}

void CarsView::UpdateCoin() {
    // The label holds a copy of the balance and does not follow it, so code that changes the coins
    // has to call this afterwards, as the sign-in panel does.
    txtPlayerCoin->text = std::to_string(PlayerManager::Get().Coins());
}

void CarsView::UpdateTickets() {
    txtPlayerTickets->text = std::to_string(PlayerManager::Get().Tickets());
}

// ---------------------------------------------------------------------------------------------
// The display

void CarsView::ShowCurrCar() {
    CarManager& cars = CarManager::Get();
    Car* car = cars.currentCar;
    // Without a current car nothing on the stand or in the figures is touched.
    if (!car) {
        engine::Log::Error("ui", "the catalogue has no current car; the garage shows none");
        return;
    }
    ShowCar(car->id, *car);
    cars.currentColor = car->color;
}

// The car passed in must already be CarManager's currentCar: the figures come from carInfo, but
// ShowCarColor takes the paint from currentCar, and the buy and upgrade buttons act on it.
void CarsView::ShowCar(int id, Car& carInfo) {
    DestroyCar();
    engine::GameObject* model = PlaceModel(id, CarPos->transform());
    CurrCarObj = model;
    // Taken from the new model before ShowCarColor runs, because that paints through playShare. A
    // missing model leaves it null and the painting is skipped, while the figures are still shown.
    playShare = model ? model->GetComponent<PlayShare>() : nullptr;
    ShowCarColor();
    UpdateInfo(carInfo);
}

void CarsView::UpdateInfo(const Car& car) {
    txtCarCoin->text = std::to_string(car.price);
    txtMaxSpeed->text = TextFormat::FormatShortest(car.MaxSpeed());
    txtMaxFuel->text = TextFormat::FormatShortest(car.Fuel());
    txtBrake->text = TextFormat::FormatShortest(car.Brake());
    txtAcc->text = TextFormat::FormatShortest(car.Acc());

    // These are prices for the step after the current level, so they have to be redrawn after each
    // upgrade together with the bars.
    txtSpeedUpCoins->text = UpgradePrice(car.NextSpeedCoins());
    txtBrakeUpCoins->text = UpgradePrice(car.NextBrakeCoins());
    txtFuelUpCoins->text = UpgradePrice(car.NextFuelCoins());
    txtAccUpCoins->text = UpgradePrice(car.NextAccCoins());

    // The currency belongs to the car, not to the stat, so all the icons get the same sprite.
    for (engine::Image* icon : coinordiamond) icon->sprite = car.CoinsOrDia() ? coin : diamond;

    // Speed has its own full-bar value and the other three share one. A car whose speed equals
    // kSpeedBarFull fills the bar completely.
    imgSpeed->SetFillAmount(car.MaxSpeed() / kSpeedBarFull);
    imgBrake->SetFillAmount(car.Brake() / kStatBarFull);
    imgFuel->SetFillAmount(car.Fuel() / kStatBarFull);
    imgAcc->SetFillAmount(car.Acc() / kStatBarFull);
    // The next-level bars are optional scene parts. They divide by the same full value as the bars
    // above, so the two can be compared directly.
    if (imgSpeedNext)
        imgSpeedNext->SetFillAmount(NextFill(GameData::carSpeed, car, car.SpeedLevel(), kSpeedBarFull));
    if (imgBrakeNext)
        imgBrakeNext->SetFillAmount(NextFill(GameData::carBrake, car, car.BrakeLevel(), kStatBarFull));
    if (imgFuelNext)
        imgFuelNext->SetFillAmount(NextFill(GameData::carFuel, car, car.FuelLevel(), kStatBarFull));
    if (imgAccNext) imgAccNext->SetFillAmount(NextFill(GameData::carAcc, car, car.AccLevel(), kStatBarFull));

    // Exactly one of the two is active: the lock for a car still to be bought, or the way onward
    // for an owned one. OnBtnBuyCarClick flips the same pair.
    objLock->SetActive(car.Locked());
    objNext->SetActive(!car.Locked());
}

void CarsView::ShowCarColor() {
    CarManager& cars = CarManager::Get();
    if (!cars.currentCar) return;
    // Puts the stored colour back on the model, which also wipes out a swatch preview. A model
    // without a PlayShare or body material is left as it is.
    if (PlayShare* share = playShare.get(); share && share->bodyMaterial)
        share->bodyMaterial->SetColor(Car::kDiffuseColor, cars.currentCar->color);
    // The pending colour is reset too; otherwise a dropped preview could still be applied and
    // stored later.
    cars.currentColor = cars.currentCar->color;
}

void CarsView::ShowOrHideColor() {
    // The paint page's own active flag is the only record of which page is open. With it open,
    // this call hides it and brings back the stats and both arrows; with it closed, the reverse.
    // The arrows go away during painting, so the car cannot be changed under a preview.
    const bool paintShowing = imgColor->gameObject().activeSelf();
    SetShown(imgColor, !paintShowing);
    SetShown(imgData, paintShowing);
    SetShown(btnPreCar, paintShowing);
    SetShown(btnNextCar, paintShowing);
}

void CarsView::DestroyCar() {
    if (engine::GameObject* model = CurrCarObj.get()) {
        // Destroying waits for the frame's end; the next model is on the stand before then.
        model->SetActive(false);
        engine::Destroy(model);
    }
    // Cleared at once so that painting cannot reach the outgoing model while it waits to be
    // destroyed.
    CurrCarObj = nullptr;
    playShare = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Browsing and buying

void CarsView::ShowNextCar() {
    ScreenButtons::Click();
    CarManager& cars = CarManager::Get();
    // This has to come before ShowCar, which paints from the manager's current car. A null answer
    // leaves the present car on the stand.
    Car* car = cars.GetNextCar();
    if (!car) return;
    ShowCar(car->id, *car);
    // The pending paint starts from the new car's own colour, so a preview made on the previous
    // car is not carried over.
    cars.currentColor = car->color;
}

void CarsView::ShowPreCar() {
    ScreenButtons::Click();
    CarManager& cars = CarManager::Get();
    Car* car = cars.GetPreCar();
    if (!car) return;
    ShowCar(car->id, *car);
    cars.currentColor = car->color;
}

// The scene offers the buy button only beside the lock badge, so an owned car is not sold again.
void CarsView::OnBtnBuyCarClick() {
    ScreenButtons::Click();
    Car* car = CarManager::Get().currentCar;
    if (!car) return;
    // GetCoins both tests and charges: false means nothing is bought, and true means the price has
    // been taken, so there is no separate deduction below.
    if (!PlayerManager::Get().GetCoins(car->price)) {
        ScreenButtons::Say("NOT Enough Coins");
        return;
    }
    car->Locked(false);
    // Only the lock state has changed, so the pair is flipped directly instead of redrawing the
    // figures and rebuilding the model.
    objLock->SetActive(false);
    objNext->SetActive(true);
    UpdateCoin();
    ScreenButtons::Say("Unlock Success");
}

// ---------------------------------------------------------------------------------------------
// Upgrades: no click sound; the level is stored before the message shows.

namespace {

void Upgrade(CarsView& view, const Stat& stat) {
    Car* car = CarManager::Get().currentCar;
    if (!car) return;
    // A locked car is turned away before the level and price are looked at, so no money can go
    // into a car the player does not own.
    if (car->Locked()) {
        ScreenButtons::Say("Locked");
        return;
    }
    const int level = (car->*stat.level)();
    // This has to precede the price lookup: the top level is priced at 0, so the charge could pass
    // and the level would rise beyond the tables.
    if (level >= CarsView::kTopLevel) {
        ScreenButtons::Say("Highest Level");
        return;
    }
    // The price is found under the present level: going from level 0 to 1 costs the entry in
    // column 0.
    const int price = stat.prices[static_cast<size_t>(car->id)][static_cast<size_t>(level)];
    PlayerManager& player = PlayerManager::Get();
    // The car decides the currency. The branches differ in which balance is charged, which refusal
    // is shown and which label is refreshed; a refusal in either also offers the shop and leaves
    // the level unchanged.
    if (car->CoinsOrDia()) {
        if (!player.GetCoins(price)) {
            ScreenButtons::Say("NOT Enough Coins");
            StoreEntry::OfferShop(0);
            return;
        }
        (car->*stat.setLevel)(level + 1);
        // Redraws the value, bar and next price from the raised level. The model stays on the
        // stand, since an upgrade does not replace it.
        view.UpdateInfo(*car);
        view.UpdateCoin();
    } else {
        if (!player.GetTickets(price)) {
            ScreenButtons::Say(stat.diamondRefusal);
            StoreEntry::OfferShop(0);
            return;
        }
        (car->*stat.setLevel)(level + 1);
        view.UpdateInfo(*car);
        view.UpdateTickets();
    }
    ScreenButtons::Say("Upgrade Success");
}

}  // namespace

void CarsView::OnBtnUpSpeedClick() {
    Upgrade(*this, kSpeed);
}
void CarsView::OnBtnUpBrakeClick() {
    Upgrade(*this, kBrake);
}
void CarsView::OnBtnUpFuelClick() {
    Upgrade(*this, kFuel);
}
void CarsView::OnBtnUpAccClick() {
    Upgrade(*this, kAcc);
}

// ---------------------------------------------------------------------------------------------
// Paint: a swatch only previews (CarManager::currentColor); applying charges and stores it.

void CarsView::ShowColor() {
    ScreenButtons::Click();
    const Car* car = CarManager::Get().currentCar;
    // Paint is for owned cars only. The test is made when the page opens, and OnBtnApplyColorClick
    // does not repeat it.
    if (car && car->Locked()) {
        ScreenButtons::Say("Locked");
        return;
    }
    ShowOrHideColor();
}

void CarsView::OnBtnColorClick(engine::Button* btn) {
    ScreenButtons::Click();
    // The colour on offer is the tint of the swatch's own Image, so adding a paint means adding a
    // coloured button to btnColors. Without an Image, the preview and the pending colour stay as
    // they were.
    auto* swatch = btn->gameObject().GetComponent<engine::Image>();
    if (!swatch) {
        engine::Log::Warning(
            "ui", "paint swatch \"" + btn->gameObject().name + "\" has no Image to take its colour from");
        return;
    }
    if (PlayShare* share = playShare.get(); share && share->bodyMaterial)
        share->bodyMaterial->SetColor(Car::kDiffuseColor, swatch->color);
    // Remembered even when there is no model to paint, because OnBtnApplyColorClick stores this
    // value and does not read the material.
    CarManager::Get().currentColor = swatch->color;
}

void CarsView::OnBtnApplyColorClick() {
    ScreenButtons::Click();
    CarManager& cars = CarManager::Get();
    Car* car = cars.currentCar;
    if (!car) return;
    // The charge comes first, so with too few coins nothing is stored; the page stays open and the
    // preview stays on the car.
    if (!PlayerManager::Get().GetCoins(kPaintPrice)) {
        ScreenButtons::Say("NOT Enough Coins");
        return;
    }
    // Stored under the car's name, not its id, so renaming a car in the catalogue would lose its
    // saved paint.
    PrefsStore::SetColor(car->name, cars.currentColor);
    UpdateCoin();
    // The loaded car has to match the saved colour, because ShowCarColor and the browse buttons
    // read it from there. The model already wears the preview, so it needs no repainting.
    car->color = cars.currentColor;
    ScreenButtons::Say("Success");
    // This is a toggle, so it closes the paint page only because that page is open whenever its
    // apply button can be pressed.
    ShowOrHideColor();
}

void CarsView::OnBtnColorCloseClick() {
    ScreenButtons::Click();
    // Restores the stored paint before the page closes, so leaving without applying costs nothing
    // and changes nothing.
    ShowCarColor();
    ShowOrHideColor();
}

// ---------------------------------------------------------------------------------------------
// Leaving and the shortcuts

void CarsView::OnBtnBackClick() {
    ScreenButtons::Click();
    // The model is released on the way to the menu; the next ShowPanel builds it again through
    // ShowCurrCar.
    DestroyCar();
    Hide();
    if (auto* menu = MenuView::Instance) menu->ShowPanel();
}

void CarsView::OnBtnNextClick() {
    ScreenButtons::Click();
    // The panel is opened first and its scene second. This handler does not hide the garage or
    // destroy the car itself.
    if (auto* map = MapView::Instance) {
        map->ShowPanel();
        map->ShowScene();
    }
    if (auto* promotion = PopularizeView::Instance) promotion->ShowPanel();
}

// A scene without the store object (a test's bare garage) says so instead of doing nothing.
void CarsView::OnBtnRemoveAdsClick() {
    ScreenButtons::Click();
    // The pointer is null before the store object wakes and after it is destroyed, so it is looked
    // up at each press and not kept.
    if (auto* store = StoreClass::storeClass) {
        store->DoIapPurchase(StoreClass::removeads);
    } else {
        engine::Log::Info("garage", "remove ads: no purchase store in this scene");
        ScreenButtons::Say(StoreEntry::kNotYet);
    }
}

void CarsView::OnBtnRankClick() {
    ScreenButtons::Click();
    GameManager::ShowLeaderboardsRequested(PlayerManager::Get().MaxScore(), 1);
}

void CarsView::OnBtnLevelClick() {
    ScreenButtons::Click();
    GameManager::ShowAchievementsRequested(PlayerManager::Get().MaxScore());
}

// Leaves the stats page hidden too: the settings window covers the garage, and closing it opens the
// garage afresh on its stats page.
void CarsView::OnBtnSetClick() {
    ScreenButtons::Click();
    // ShowPanel later restores the stats page and the arrows, so they are not brought back here.
    if (imgColor->gameObject().activeSelf()) SetShown(imgColor, false);
    if (auto* settings = SetView::Instance) settings->ShowSeting();
}

void CarsView::OnBtnGameClick(int id) {
    ScreenButtons::OpenSiblingGame(id);
}

// The roulette page arrives with the roulette (its Bonus component spins and pays); until then the
// bonus button says so and no diamond is taken.
void CarsView::ShowBonus(bool b) {
    ScreenButtons::Click();
    // The opening press ends here, before the stand, the page or the back button is touched, so
    // there is nothing to undo.
    if (b) {
        ScreenButtons::Say(StoreEntry::kNotYet);
        return;
    }
    // The way back sets each part to its normal garage state outright, so it does no harm if the
    // page was never opened.
    CarPos->transform().parent()->gameObject().SetActive(true);
    if (imgBonus) SetShown(imgBonus, false);
    SetShown(btnBack, true);
}

void CarsView::BonusStart() {
    ScreenButtons::Click();
    // No ticket is taken and no spin is started here, so the balance labels need no refresh.
    ScreenButtons::Say(StoreEntry::kNotYet);
}

void CarsView::OnBtnOpenShopClick() {
    ScreenButtons::Click();
    StoreEntry::ShowShopNomalPanel(0);
}

void CarsView::OnBtnGiftClick() {
    ScreenButtons::Click();
    StoreEntry::ShowShopimgSpecialPanel();
}
