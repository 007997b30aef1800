/*
 * Builds the widgets of the garage scene's screens in code and stores pointers to them in the
 * fields of the view components, which then drive them. The entry function at the end makes three
 * canvases and the message window, adds a view to a canvas for each screen, and passes both to
 * that screen's builder. A builder first makes a hidden root and gives it to the view as UIRoot,
 * then hangs its widgets below it. Siblings draw in the order they are created, so the order of
 * calls decides what covers what. The view itself sits on the canvas, outside the root it shows
 * and hides.
 */
#include "content/garage/GarageScreens.h"

#include <string>

#include "content/garage/BonusScreen.h"
#include "content/garage/CarTitle.h"
#include "content/garage/GarageLayout.h"
#include "content/garage/GaragePictures.h"
#include "content/garage/ShopScreen.h"
#include "content/garage/SignScreen.h"
#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/Map.h"
#include "game/progress/MapManager.h"
#include "game/ui/CarsView.h"
#include "game/ui/GarageDecor.h"
#include "game/ui/MapView.h"
#include "game/ui/MenuView.h"
#include "game/ui/MessageWindow.h"
#include "game/ui/PopularizeView.h"
#include "game/ui/SetView.h"
#include "game/ui/ShareView.h"
#include "game/ui/StoreEntry.h"
#include "game/vehicle/SoundManager.h"

namespace content {

using namespace content::ui;
using namespace content::garage;
using engine::GameObject;
using engine::TextAnchor;
namespace pics = content::pictures;

namespace {

// The screens' own widgets hang from a root named after the screen's class, so a script can name a
// widget as "Root/widget" where field names repeat across screens.
GameObject* ScreenRoot(GameObject& canvas, const char* name) {
    GameObject* root = Group(canvas, name);
    // Hidden before it has children, so no screen is seen while it is being filled. Nothing in
    // these builders turns a root on again; that is left to whoever holds the view's UIRoot.
    root->SetActive(false);
    return root;
}

engine::Text* Title(GameObject& parent, const char* name, Vector2 anchor, Vector2 at, Vector2 size,
                    const std::string& text, int fontSize, Color color = Color::white()) {
    engine::Text* t = Label(parent, name, anchor, at, size, text, fontSize, color);
    // Bold is set after Label returns, and the text is handed back so that callers whose wording
    // changes later can keep it in a view field.
    t->bold = true;
    return t;
}

// A sibling game's icon as a button, its name under it.
engine::Button* SiblingButton(GameObject& parent, const char* name, Vector2 anchor, Vector2 at, Vector2 size,
                              int game) {
    // The game index picks both the icon and the caption, so the two cannot disagree. An index out
    // of range shows the icon of game 0.
    return PictureButton(parent, name, anchor, at, size, pics::GameIcon(game), pics::GameName(game), kSoft);
}

// A highlight frame: a plain rectangle a little larger than the card it sits behind.
engine::Image* Frame(GameObject& parent, const char* name, Vector2 anchor, Vector2 at, Vector2 cardSize) {
    engine::Image* frame =
        Image(parent, name, anchor, at, {cardSize.x + 2 * kFrame, cardSize.y + 2 * kFrame}, kAccent);
    // The frame reaches past its card by kFrame on every side. Without this, that border would
    // take presses although it is only decoration.
    frame->raycastTarget = false;
    return frame;
}

void PlayClick() {
    // The instance is looked up at each click and not kept, so a scene without a sound service
    // gives a silent click instead of a null access.
    if (auto* sound = SoundManager::Instance) sound->PlayAudio("click");
}

// ---- Title menu ---------------------------------------------------------------------------------

void BuildMenu(GameObject& canvas, MenuView& menu, MessageWindow& messages) {
    // The root's name is part of the widget paths: btnGame1 exists under MenuView, CarsView and
    // ShareView, and only the root tells them apart.
    GameObject* root = ScreenRoot(canvas, "MenuView");
    menu.UIRoot = root;
    // The view keeps a bare pointer, so the message window has to exist before this builder runs
    // and must live as long as the menu.
    menu.messageWindow = &messages;
    Page(*root, "Dim", Color(0.02f, 0.02f, 0.06f, 0.35f))->raycastTarget = false;

    // The shadow is made before the title so that it lies behind it. It has the same text and
    // size, moved 4 to the right and 6 down (-176 against -170); a change of wording or font size
    // has to be made in both lines.
    Title(*root, "TitleShadow", kTop, {4, -176}, {1000, 140}, "CAR DRIVE", 120, Color(0, 0, 0, 0.55f));
    Title(*root, "Title", kTop, {0, -170}, {1000, 140}, "CAR DRIVE", 120, kAccent);
    Label(*root, "Tagline", kTop, {0, -262}, {800, 40}, "THE ROAD NEVER ENDS. NEITHER DOES THE TRAFFIC.", 26,
          kSoft);

    menu.btnPlay = Button(*root, "btnPlay", kCentre, {0, -40}, {380, 104}, "PLAY", kGood, 52);
    menu.btnMore = Button(*root, "btnMore", kCentre, {-150, -170}, {270, 70}, "MORE GAMES", kButton, 26);
    menu.btnExit = Button(*root, "btnExit", kCentre, {150, -170}, {270, 70}, "EXIT", kDanger, 26);

    // These two buttons show games 0 and 1 of the sibling table; the third game appears only in
    // the promotion's lists.
    menu.btnGame1 = SiblingButton(*root, "btnGame1", kBottomLeft, {100, 110}, {116, 116}, 0);
    menu.btnGame2 = SiblingButton(*root, "btnGame2", kBottomRight, {-100, 110}, {116, 116}, 1);
}

// ---- Garage -------------------------------------------------------------------------------------

struct StatRow {
    // The first string is the caption the player sees; the five after it become object names, by
    // which scripts can find the widgets.
    const char* label;
    const char* value;
    const char* bar;
    const char* next;
    const char* button;
    const char* price;
    // Addresses of the view's own pointer fields. The row loop writes each new widget through
    // them, so one loop can fill twenty differently named fields. They are used only while the
    // page is being built.
    engine::Text** txtValue;
    engine::Image** imgBar;
    engine::Image** imgNext;
    engine::Button** btnUp;
    engine::Text** txtPrice;
};

// Builds the performance page from a table of four rows, one per upgradable stat. Texts start at
// "0" and both bars at full width; these are placeholders until the view writes real values
// through the fields set here.
void BuildStats(GameObject& root, CarsView& cars) {
    cars.imgData = Image(root, "imgData", kBottomLeft, kPagePosition, kPageSize, kPanel);
    GameObject& page = cars.imgData->gameObject();
    Title(page, "Title", kTop, {0, -32}, {380, 40}, "PERFORMANCE", 28);

    const StatRow rows[4] = {
        {"TOP SPEED", "txtMaxSpeed", "imgSpeed", "imgSpeedNext", "btnUpSpeed", "txtSpeedUpCoins",
         &cars.txtMaxSpeed, &cars.imgSpeed, &cars.imgSpeedNext, &cars.btnUpSpeed, &cars.txtSpeedUpCoins},
        {"BRAKES", "txtBrake", "imgBrake", "imgBrakeNext", "btnUpBrake", "txtBrakeUpCoins", &cars.txtBrake,
         &cars.imgBrake, &cars.imgBrakeNext, &cars.btnUpBrake, &cars.txtBrakeUpCoins},
        {"BOOST FUEL", "txtMaxFuel", "imgFuel", "imgFuelNext", "btnUpFuel", "txtFuelUpCoins",
         &cars.txtMaxFuel, &cars.imgFuel, &cars.imgFuelNext, &cars.btnUpFuel, &cars.txtFuelUpCoins},
        {"ACCELERATION", "txtAcc", "imgAcc", "imgAccNext", "btnUpAcc", "txtAccUpCoins", &cars.txtAcc,
         &cars.imgAcc, &cars.imgAccNext, &cars.btnUpAcc, &cars.txtAccUpCoins},
    };
    // Emptied first so that entry i is the price icon of row i: 0 speed, 1 brakes, 2 fuel, 3
    // acceleration. Reordering the rows reorders this list too.
    cars.coinordiamond.clear();
    for (int i = 0; i < 4; ++i) {
        const StatRow& r = rows[i];
        // Rows run downwards from 92 below the page's top edge, one kStatRowHeight apart. Each box
        // is 8 shorter than that step, which leaves the gap between rows.
        const float y = -92.0f - kStatRowHeight * static_cast<float>(i);
        const std::string rowName = std::string("Stat") + std::to_string(i);
        GameObject* row = Box(page, rowName.c_str(), kTop, {0, y}, {kPageSize.x - 24, kStatRowHeight - 8});
        Label(*row, "Name", kLeft, {78, 14}, {150, 28}, r.label, 18, kSoft, TextAnchor::MiddleLeft);
        *r.txtValue = Label(*row, r.value, kLeft, {196, 14}, {80, 28}, "0", 22, Color::white(),
                            TextAnchor::MiddleRight);
        (*r.txtValue)->bold = true;

        // The bright stat bar over the paler next-level bar, both over a dark track.
        engine::Image* back = Image(*row, (std::string(r.bar) + "Back").c_str(), kLeft,
                                    {4 + kStatBarWidth * 0.5f, -16}, {kStatBarWidth, 14}, kBar);
        // The track and the bars over it let presses through, so only the upgrade button of a row
        // reacts.
        back->raycastTarget = false;
        *r.imgNext = Image(back->gameObject(), r.next, kCentre, {0, 0}, {kStatBarWidth, 14}, kBarNext);
        *r.imgBar = Image(back->gameObject(), r.bar, kCentre, {0, 0}, {kStatBarWidth, 14}, kAccent);
        // Both bars keep the full track width and show their value by horizontal fill, so they
        // share one left edge. With the stat filled to 0.6 and the next level to 0.7, a pale strip
        // a tenth of the track wide stays visible to the right of the bright bar.
        for (engine::Image* bar : {*r.imgNext, *r.imgBar}) {
            bar->type = engine::Image::Type::Filled;
            bar->fillMethod = engine::Image::FillMethod::Horizontal;
            bar->raycastTarget = false;
        }

        *r.btnUp = Button(*row, r.button, kRight, {-66, 0}, {124, 58}, "", kGood);
        // IconText returns the text and hands the icon back through its last argument. The icon is
        // kept as well, because the picture beside a price can then be changed apart from the
        // number.
        engine::Image* icon = nullptr;
        *r.txtPrice = IconText((*r.btnUp)->gameObject(), "Price", r.price, kCentre, {0, 0}, {104, 30},
                               pics::kCoin, "0", 22, Color::white(), &icon);
        (*r.txtPrice)->bold = true;
        cars.coinordiamond.push_back(icon);
    }
    // These are sprite paths, not images: assigning one to the sprite of an icon in coinordiamond
    // switches the currency that row shows.
    cars.coin = pics::kCoin;
    cars.diamond = pics::kDiamond;
}

// Builds the paint page at the same position and size as the performance page, so only one of the
// two should be active at a time.
void BuildPaint(GameObject& root, CarsView& cars) {
    cars.imgColor = Image(root, "imgColor", kBottomLeft, kPagePosition, kPageSize, kPanel);
    GameObject& page = cars.imgColor->gameObject();
    Title(page, "Title", kTop, {0, -32}, {380, 40}, "PAINT SHOP", 28);
    Label(page, "Hint", kTop, {0, -68}, {380, 26}, "Pick a colour to preview it", 18, kSoft);

    static const Color kPaints[] = {
        Color::FromBytes(214, 40, 40),  Color::FromBytes(255, 120, 0),  Color::FromBytes(250, 200, 30),
        Color::FromBytes(60, 180, 80),  Color::FromBytes(0, 170, 190),  Color::FromBytes(30, 90, 210),
        Color::FromBytes(120, 50, 170), Color::FromBytes(240, 90, 160), Color::FromBytes(245, 245, 245),
        Color::FromBytes(24, 24, 28),
    };
    // The position in this list is the only link between a button and its paint, so it has to
    // start empty and follow the order of kPaints.
    cars.btnColors.clear();
    constexpr int kColumns = 5;
    // Fills two rows of five, left to right. Swatch 7 has column 7 % 5 = 2 and row 7 / 5 = 1, so x
    // = -156 + 78 * 2 = 0 and y = -132 - 80 = -212. The bound of 10 is written out and must match
    // the number of paints in the table.
    for (int i = 0; i < 10; ++i) {
        const float x = -156.0f + 78.0f * static_cast<float>(i % kColumns);
        const float y = -132.0f - 80.0f * static_cast<float>(i / kColumns);
        const std::string name = "Swatch" + std::to_string(i);
        // A light rim around each swatch, so black and white read on the dark page.
        Image(page, (name + "Rim").c_str(), kTop, {x, y}, {66, 66}, Color(1, 1, 1, 0.25f))->raycastTarget =
            false;
        // The button is tinted with the paint itself. It is made after its rim and is 6 smaller,
        // which leaves 3 of the rim showing on each side.
        cars.btnColors.push_back(Button(page, name.c_str(), kTop, {x, y}, {60, 60}, "", kPaints[i]));
    }
    // The caption is left empty because the button carries its own label on the left and the price
    // on the right.
    cars.btnApplyColor = Button(page, "btnApplyColor", kBottom, {-64, 52}, {240, 64}, "", kGood);
    GameObject& apply = cars.btnApplyColor->gameObject();
    Title(apply, "Label", kLeft, {62, 0}, {110, 40}, "APPLY", 24);
    // The price is written once, from the view's constant, so the number on the button follows
    // that constant without a second copy here.
    IconText(apply, "Price", "Price", kLeft, {168, 0}, {100, 30}, pics::kCoin,
             std::to_string(CarsView::kPaintPrice), 22)
        ->bold = true;
    cars.btnColorClose = Button(page, "btnColorClose", kBottom, {126, 52}, {120, 64}, "CLOSE", kButton, 22);
    // The paint page starts hidden and the performance page stays active, so the screen opens on
    // the stats.
    cars.imgColor->gameObject().SetActive(false);
}

void BuildLockAndNext(GameObject& root, CarsView& cars) {
    // The buy button is a child of the lock badge: it is offered exactly while the badge shows.
    engine::Image* badge = Image(root, "objLock", kBottomLeft, {kCarX, 96}, {300, 148}, kPanel);
    // The view gets the whole badge object, so switching it off removes the icon, the price and
    // the buy button together.
    cars.objLock = &badge->gameObject();
    badge->raycastTarget = false;
    Icon(*cars.objLock, "LockIcon", kTopLeft, {40, -40}, {56, 56}, pics::kLock);
    Title(*cars.objLock, "Locked", kTopLeft, {168, -26}, {200, 30}, "LOCKED", 24, kAccent);
    cars.txtCarCoin =
        IconText(*cars.objLock, "Price", "txtCarCoin", kTopLeft, {170, -58}, {170, 30}, pics::kCoin, "0", 24);
    cars.txtCarCoin->bold = true;
    cars.btnBuyCar = Button(*cars.objLock, "btnBuyCar", kBottom, {0, 36}, {260, 56}, "BUY CAR", kAccent, 26);

    // This box overlaps the lock badge: measured from the bottom edge the badge spans 22 to 170
    // and this box 30 to 130. They are alternatives for one place, and both are left active here,
    // so the view has to choose between them.
    cars.objNext = Box(root, "objNext", kBottomLeft, {kCarX, 80}, {300, 100});
    cars.btnNext = Button(*cars.objNext, "btnNext", kCentre, {0, 0}, {280, 84}, "NEXT  >", kGood, 38);
}

void BuildShortcuts(GameObject& root, CarsView& cars) {
    struct Shortcut {
        const char* name;
        const char* label;
        Color color;
        engine::Button** field;
    };
    // The sign-in button is held in a local so that it can go through the same table as the
    // others. It stays null until the loop below has run, so the listener can be attached only
    // after the loop.
    engine::Button* btnSign = nullptr;
    const Shortcut column[] = {
        {"btnOpenShopPanel2", "SHOP", kAccent, &cars.btnOpenShopPanel2},
        {"btnGift", "GIFT PACKS", kAccent, &cars.btnGift},
        {"btnGetFree", "FREE COINS", kGood, &cars.btnGetFree},
        {"btnBonus", "ROULETTE", kButton, &cars.btnBonus},
        {"btnSign", "DAILY GIFT", kButton, &btnSign},
        {"btnRemoveAds", "NO ADS", kDanger, &cars.btnRemoveAds},
    };
    for (size_t i = 0; i < std::size(column); ++i)
        *column[i].field = Button(root, column[i].name, kTopRight,
                                  {kShortcutX, kShortcutTop - kShortcutStep * static_cast<float>(i)},
                                  kShortcutSize, column[i].label, column[i].color, 20);
    // The sign-in has no field on the garage screen: the entry opens it (or says it is coming).
    btnSign->onClick.AddListener([] {
        // This button is wired here and not by a view, so the click sound has to be played here
        // too. The lambda captures nothing and therefore holds no pointer that could outlive the
        // screen.
        PlayClick();
        StoreEntry::ShowSignIn();
    });

    const Shortcut top[] = {
        {"btnSet", "SETTINGS", kButton, &cars.btnSet}, {"btnLevel", "GOALS", kButton, &cars.btnLevel},
        {"btnRank", "RANKS", kButton, &cars.btnRank},  {"btnShare", "SHARE", kButton, &cars.btnShare},
        {"btnRate", "RATE", kButton, &cars.btnRate},
    };
    // The row grows leftwards from the right edge: x is -70, -186, -302, -418, -534. The step of
    // 116 against a width of 108 leaves 8 between buttons.
    for (size_t i = 0; i < std::size(top); ++i)
        *top[i].field = Button(root, top[i].name, kTopRight, {-70.0f - 116.0f * static_cast<float>(i), -36},
                               {108, 50}, top[i].label, top[i].color, 18);

    cars.btnGame1 = SiblingButton(root, "btnGame1", kBottomRight, {-200, 92}, {88, 88}, 0);
    cars.btnGame2 = SiblingButton(root, "btnGame2", kBottomRight, {-80, 92}, {88, 88}, 1);
}

// Builds the roulette page. On the 720 high layout the page is shorter than the screen by the top
// bar and its centre is lowered by half of that, so its top edge meets the bar's lower edge and
// its bottom edge meets the bottom of the screen.
void BuildBonusPage(GameObject& root, CarsView& cars) {
    // Everything under the top bar (the wallet stays in sight), opaque: the strip's ends hide under
    // covers of the page's colour, and nothing of the garage beneath takes a press.
    cars.imgBonus =
        Image(root, "imgBonus", kCentre, {0, -kTopBarHeight * 0.5f}, {1280, 720 - kTopBarHeight}, kWindow);
    GameObject& page = cars.imgBonus->gameObject();
    Title(page, "Title", kTop, {0, -70}, {600, 60}, "BONUS ROULETTE", 48, kAccent);
    Label(page, "Hint", kTop, {0, -118}, {700, 30}, "Spin the strip: the prize it stops on is yours.", 22,
          kSoft);
    IconText(page, "Cost", "Cost", kBottom, {-420, 100}, {260, 40}, pics::kDiamond, "1 diamond a spin", 24);
    cars.btnBonusStart = Button(page, "btnBonusStart", kBottom, {-110, 100}, {200, 70}, "SPIN", kGood, 30);
    cars.btnBonusBack = Button(page, "btnBonusBack", kBottom, {110, 100}, {200, 70}, "BACK", kButton, 26);
    // The roulette lives on the canvas, which stays active while the garage screen comes and goes.
    BuildBonusRoulette(page, root.transform().root().gameObject(), cars);
    // Hidden only after the roulette has been built into it. The page is a child of the garage
    // screen's root, so it shows only when both are active.
    page.SetActive(false);
}

// Builds the garage screen. The bonus page comes last because it has to cover the stats, paint,
// lock and shortcut widgets made before it.
void BuildCars(GameObject& canvas, CarsView& cars, const GarageDisplay& display) {
    GameObject* root = ScreenRoot(canvas, "CarsView");
    cars.UIRoot = root;
    // The node on the turning stand that cars are placed under, so a car put there turns along
    // with it.
    cars.CarPos = display.carPos;

    Image(*root, "TopBar", kTop, {0, -kTopBarHeight * 0.5f}, {1280, kTopBarHeight}, kTopBar)->raycastTarget =
        false;
    cars.btnBack = Button(*root, "btnBack", kTopLeft, {62, -36}, {100, 50}, "< BACK", kButton, 20);
    engine::Image* coins = Image(*root, "CoinWallet", kTopLeft, {240, -36}, {200, 46}, Color(0, 0, 0, 0.5f));
    coins->raycastTarget = false;
    cars.txtPlayerCoin = IconText(coins->gameObject(), "Coins", "txtPlayerCoin", kLeft, {86, 0}, {160, 38},
                                  pics::kCoin, "0", 26);
    cars.txtPlayerCoin->bold = true;
    cars.btnOpenShopPanel1 =
        Button(coins->gameObject(), "btnOpenShopPanel1", kRight, {-22, 0}, {38, 38}, "+", kGood, 30);
    engine::Image* diamonds =
        Image(*root, "DiamondWallet", kTopLeft, {432, -36}, {160, 46}, Color(0, 0, 0, 0.5f));
    diamonds->raycastTarget = false;
    cars.txtPlayerTickets = IconText(diamonds->gameObject(), "Diamonds", "txtPlayerTickets", kLeft, {76, 0},
                                     {140, 38}, pics::kDiamond, "0", 26);
    cars.txtPlayerTickets->bold = true;

    // The car's name over the stand, and the browsing arrows beside it.
    auto* title = root->AddComponent<CarTitle>();
    // The title component gets its two texts directly and both start empty, so no made-up car name
    // can appear before it fills them.
    title->txtName = Title(*root, "CarName", kBottomLeft, {kCarX, 626}, {520, 54}, "", 44);
    title->txtIndex = Label(*root, "CarIndex", kBottomLeft, {kCarX, 588}, {300, 28}, "", 20, kSoft);
    cars.btnPreCar = Button(*root, "btnPreCar", kBottomLeft, {kCarX - kCarArrowGap, 360}, {76, 116}, "<",
                            Color(0, 0, 0, 0.45f), 56);
    cars.btnNextCar = Button(*root, "btnNextCar", kBottomLeft, {kCarX + kCarArrowGap, 360}, {76, 116}, ">",
                             Color(0, 0, 0, 0.45f), 56);

    BuildStats(*root, cars);
    BuildPaint(*root, cars);
    cars.btnColor =
        Button(*root, "btnColor", kBottomLeft, {kPagePosition.x, 124}, {220, 64}, "PAINT", kAccent, 28);
    BuildLockAndNext(*root, cars);
    BuildShortcuts(*root, cars);
    BuildBonusPage(*root, cars);
}

// ---- Map and mode select ------------------------------------------------------------------------

const char* const kMapNames[MapManager::kMapCount] = {"SUNNY HIGHWAY", "DESERT DUSK", "NIGHT CITY"};

// The texts on a mode card: its name and one line on how the mode plays.
struct ModeCard {
    const char* name;
    const char* line;
};
// Indexed by mode type, so the rows must stay in the order of the types and of the ModeIcon
// pictures. The array is sized by kTypeCount: a count above the rows given here would leave null
// names, which cannot become the std::string that Title takes.
const ModeCard kModes[Map::kTypeCount] = {
    {"ONE WAY", "All traffic drives your way and keeps its lane."},
    {"TWO WAY", "Half of the traffic comes right at you."},
    {"TIMER", "Beat the 60 second clock. Time gates add more."},
    {"NO CRASH", "Traffic never ends the run. Just drive."},
};

void BuildMapPage(GameObject& root, MapView& map) {
    map.imgScene = Page(root, "imgScene", Color::clear());
    // The page is only a clear container for its cards; the opaque backdrop made before it already
    // stops presses from reaching the garage screen.
    map.imgScene->raycastTarget = false;
    GameObject& page = map.imgScene->gameObject();
    Title(page, "Title", kTop, {0, -130}, {800, 60}, "CHOOSE A MAP", 46);

    // These two tables turn the loop index into the view's numbered fields. They need one entry
    // per map, since a missing one would be a null pointer that the loop writes through.
    engine::Button** cards[MapManager::kMapCount] = {&map.btnMap0, &map.btnMap1, &map.btnMap2};
    engine::Button** locks[MapManager::kMapCount] = {&map.btnLocked0, &map.btnLocked1, &map.btnLocked2};
    const float y = 20;
    // The frame goes first, so it draws behind the cards; the screen moves it onto the picked one.
    map.imgMapbg = Frame(page, "imgMapbg", kCentre, {-kMapCardStep, y}, kMapCardSize);
    // Both lists are indexed by map id. Map 0 gets a lock and a price like the others, so the
    // index needs no offset; a map that needs no lock is handled by hiding its overlay, not by
    // leaving it out.
    map.btnLockeds.clear();
    map.txtMapPrices.clear();
    for (int i = 0; i < MapManager::kMapCount; ++i) {
        // Centres three cards: i - 1 gives -1, 0 and 1 steps. The frame above starts at
        // -kMapCardStep, which is the place of card 0.
        const float x = kMapCardStep * static_cast<float>(i - 1);
        const std::string card = "btnMap" + std::to_string(i);
        engine::Button* b = Button(page, card.c_str(), kCentre, {x, y}, kMapCardSize, "", Color::white());
        // The button is white so that the picture keeps its own colours. The cast is unchecked and
        // relies on Button using an Image as its target graphic.
        static_cast<engine::Image*>(b->targetGraphic)->sprite = pics::MapCard(i);
        *cards[i] = b;
        Title(page, (card + "Name").c_str(), kCentre, {x, y - kMapCardSize.y * 0.5f - 30},
              {kMapCardSize.x, 36}, kMapNames[i], 28);

        // The lock overlay covers its card: pressing it buys the map.
        const std::string lock = "btnLocked" + std::to_string(i);
        engine::Button* l =
            Button(b->gameObject(), lock.c_str(), kCentre, {0, 0}, kMapCardSize, "", Color(0, 0, 0, 0.62f));
        *locks[i] = l;
        // The overlay is a child of the card and made after it, so it lies on top and gets the
        // press first. Switching it off uncovers the card's own button.
        Icon(l->gameObject(), "LockIcon", kCentre, {0, 34}, {64, 64}, pics::kLock);
        const std::string price = "txtMapPrice" + std::to_string(i);
        engine::Text* t = IconText(l->gameObject(), "Price", price.c_str(), kCentre, {-8, -26}, {150, 34},
                                   pics::kCoin, "0", 28);
        t->bold = true;
        Label(l->gameObject(), "Unlock", kCentre, {0, -64}, {300, 26}, "TAP TO UNLOCK", 18, kSoft);
        map.btnLockeds.push_back(l);
        map.txtMapPrices.push_back(t);
    }
    map.btnNext = Button(page, "btnNext", kBottomRight, {-160, 70}, {260, 80}, "NEXT  >", kGood, 34);
}

void BuildModePage(GameObject& root, MapView& map) {
    map.imgType = Page(root, "imgType", Color::clear());
    map.imgType->raycastTarget = false;
    GameObject& page = map.imgType->gameObject();
    Title(page, "Title", kTop, {0, -130}, {800, 60}, "CHOOSE A MODE", 46);

    engine::Button** cards[Map::kTypeCount] = {&map.btnType0, &map.btnType1, &map.btnType2, &map.btnType3};
    const float y = 10;
    // The frame starts on card 0 and is made before the cards so that it stays behind them.
    map.imgMapbg2 = Frame(page, "imgMapbg2", kCentre, {-1.5f * kModeCardStep, y}, kModeCardSize);
    map.txtTypeScores.clear();
    for (int i = 0; i < Map::kTypeCount; ++i) {
        // With four cards the middle falls between two of them, hence 1.5: the cards stand at
        // -1.5, -0.5, 0.5 and 1.5 steps.
        const float x = kModeCardStep * (static_cast<float>(i) - 1.5f);
        const std::string name = "btnType" + std::to_string(i);
        engine::Button* b = Button(page, name.c_str(), kCentre, {x, y}, kModeCardSize, "", kCard);
        *cards[i] = b;
        GameObject& card = b->gameObject();
        Icon(card, "Icon", kTop, {0, -80}, {120, 120}, pics::ModeIcon(i));
        Title(card, "Name", kTop, {0, -168}, {kModeCardSize.x - 20, 36}, kModes[i].name, 28);
        Label(card, "Line", kTop, {0, -222}, {kModeCardSize.x - 36, 60}, kModes[i].line, 18, kSoft);
        // Only types 0 to 2 have a best score, so txtTypeScores ends with three entries for four
        // cards. Check the type before indexing the list: type 3 has no entry.
        if (i < 3) {
            Label(card, "BestLabel", kBottom, {-50, 30}, {100, 30}, "BEST", 18, kSoft,
                  TextAnchor::MiddleLeft);
            engine::Text* best = Label(card, ("txtTypeScore" + std::to_string(i)).c_str(), kBottom, {40, 30},
                                       {120, 34}, "0", 26, kAccent, TextAnchor::MiddleRight);
            best->bold = true;
            map.txtTypeScores.push_back(best);
        } else {
            Label(card, "NoRecord", kBottom, {0, 30}, {220, 30}, "NO SCORE KEPT", 18, kSoft);
        }
    }
    map.btnPlay = Button(page, "btnPlay", kBottomRight, {-160, 70}, {260, 80}, "PLAY", kGood, 40);
    // The map page stays active and this one starts hidden, so the screen opens on the choice of
    // map.
    page.SetActive(false);
}

// Builds the map screen in layers: the opaque backdrop, the top bar, the two pages, the controls
// both pages share, and the loading cover over everything.
void BuildMap(GameObject& canvas, MapView& map, const GarageDisplay& display) {
    GameObject* root = ScreenRoot(canvas, "MapView");
    map.UIRoot = root;
    // The view gets the container and not the car's node, so hiding it takes the stand and the car
    // away together.
    map.carContatiner = display.container;
    // Opaque and hit-taking: the garage screen stays open beneath and must neither show nor take presses.
    Page(*root, "Backdrop", kScreenBack);
    Image(*root, "TopBar", kTop, {0, -kTopBarHeight * 0.5f}, {1280, kTopBarHeight}, kTopBar)->raycastTarget =
        false;

    BuildMapPage(*root, map);
    BuildModePage(*root, map);

    // Back, the wallet and the free coins button hang from the root and not from a page, so they
    // stay when the view changes from maps to modes.
    map.btnBack = Button(*root, "btnBack", kTopLeft, {62, -36}, {100, 50}, "< BACK", kButton, 20);
    engine::Image* coins =
        Image(*root, "CoinWallet", kTopRight, {-300, -36}, {200, 46}, Color(0, 0, 0, 0.5f));
    coins->raycastTarget = false;
    map.txtPlayerCoin = IconText(coins->gameObject(), "Coins", "txtPlayerCoin", kLeft, {86, 0}, {160, 38},
                                 pics::kCoin, "0", 26);
    map.txtPlayerCoin->bold = true;
    map.btnGetFree = Button(*root, "btnGetFree", kTopRight, {-100, -36}, {168, 50}, "FREE COINS", kGood, 20);

    // Above everything of the screen: shown just before the race scene loads.
    engine::Image* load = Page(*root, "load", Color(0.02f, 0.02f, 0.05f, 0.96f));
    Title(load->gameObject(), "Label", kCentre, {0, 0}, {600, 80}, "LOADING...", 52, kAccent);
    map.load = &load->gameObject();
    // The cover starts hidden. It must remain the last child made under this root, or widgets
    // added after it would show through the loading screen.
    map.load->SetActive(false);
}

// ---- Settings -----------------------------------------------------------------------------------

engine::Button* Toggle(GameObject& window, const char* label, const char* button, const char* text,
                       const char* picture, float y, engine::Text*& txt, engine::Image*& img) {
    // The caption belongs to the window and only the state text and picture belong to the button,
    // so the view can rewrite those two without touching the caption.
    Label(window, (std::string(button) + "Label").c_str(), kTop, {-130, y}, {220, 40}, label, 26,
          Color::white(), TextAnchor::MiddleLeft);
    engine::Button* b = Button(window, button, kTop, {120, y}, {180, 56}, "", kButton);
    img = Image(b->gameObject(), picture, kLeft, {30, 0}, {36, 36}, Color::white());
    img->raycastTarget = false;
    // The switch starts as on, in picture and in text. This is only the built state: the view has
    // to set both from the real setting, and always together.
    img->sprite = pics::kOn;
    txt = Label(b->gameObject(), text, kCentre, {20, 0}, {100, 44}, "ON", 26);
    txt->bold = true;
    return b;
}

void BuildSettings(GameObject& canvas, SetView& set) {
    GameObject* root = ScreenRoot(canvas, "SetView");
    set.UIRoot = root;
    Page(*root, "Dim", kDim);  // takes the hits, so nothing behind the window is pressed
    set.imgSet = Image(*root, "imgSet", kCentre, {0, 20}, {560, 500}, kWindow);
    GameObject& window = set.imgSet->gameObject();
    Title(window, "Title", kTop, {0, -48}, {480, 56}, "SETTINGS", 40);
    set.btnSound =
        Toggle(window, "SOUND", "btnSound", "txtSound", "imgSound", -124, set.txtSound, set.imgSound);
    set.btnMirrors = Toggle(window, "MIRRORS", "btnMirrors", "txtMirrors", "imgMirrors", -198, set.txtMirrors,
                            set.imgMirrors);
    // The dropdown rows continue the 74 spacing of the toggles: -124, -198, -272, -346. The last
    // one, 52 high, ends at -372, and the DONE button begins at -418 in the 500 high window, so
    // there is no room for a fifth row without a taller window.
    Label(window, "ControlLabel", kTop, {-130, -272}, {220, 40}, "CONTROLS", 26, Color::white(),
          TextAnchor::MiddleLeft);
    set.dropControl =
        Dropdown(window, "dropControl", kTop, {100, -272}, {220, 52}, {"Tilt", "Buttons", "Steering wheel"});
    Label(window, "CameraLabel", kTop, {-130, -346}, {220, 40}, "CAMERA", 26, Color::white(),
          TextAnchor::MiddleLeft);
    set.dropCamera = Dropdown(window, "dropCamera", kTop, {100, -346}, {220, 52},
                              {"Chase", "Far chase", "High", "Driver"});
    set.btnClose = Button(window, "btnClose", kBottom, {0, 50}, {260, 64}, "DONE", kGood, 28);
    // The two sprite paths the view needs to switch the toggle pictures; the toggles themselves
    // are built with the on picture only.
    set.onSp = pics::kOn;
    set.offSp = pics::kOff;
}

// ---- Quit and more games ------------------------------------------------------------------------

void BuildShare(GameObject& canvas, ShareView& share) {
    GameObject* root = ScreenRoot(canvas, "ShareView");
    share.UIRoot = root;
    // The dim layer keeps its hit-taking, so the screen behind cannot be pressed while this window
    // is open.
    Page(*root, "Dim", kDim);
    engine::Image* panel = Image(*root, "Panel", kCentre, {0, 0}, {640, 440}, kWindow);
    GameObject& p = panel->gameObject();
    // The title is kept in a view field, unlike the line below it, so its wording can be changed
    // after the build.
    share.txtTitle = Title(p, "txtTitle", kTop, {0, -50}, {500, 60}, "QUIT", 46, kAccent);
    Label(p, "Others", kTop, {0, -100}, {560, 30}, "More games from the makers of Car Drive", 20, kSoft);
    share.btnGame1 = SiblingButton(p, "btnGame1", kCentre, {-110, 10}, {120, 120}, 0);
    share.btnGame2 = SiblingButton(p, "btnGame2", kCentre, {110, 10}, {120, 120}, 1);
    share.btnYes = Button(p, "btnYes", kBottom, {-120, 56}, {210, 66}, "QUIT", kDanger, 28);
    share.btnNo = Button(p, "btnNo", kBottom, {120, 56}, {210, 66}, "STAY", kGood, 28);
    share.btnClose = Button(p, "btnClose", kTopRight, {-36, -36}, {52, 52}, "X", kButton, 26);
}

// ---- Promotion pop-up ---------------------------------------------------------------------------

void BuildPopularize(GameObject& canvas, PopularizeView& promo) {
    GameObject* root = ScreenRoot(canvas, "PopularizeView");
    promo.UIRoot = root;
    Page(*root, "Dim", kDim);
    engine::Image* panel = Image(*root, "Panel", kCentre, {0, 0}, {640, 470}, kWindow);
    GameObject& p = panel->gameObject();
    Title(p, "Heading", kTop, {0, -40}, {520, 40}, "NEW FROM KORVANE", 28, kAccent);
    promo.TGXc = Image(p, "TGXc", kTop, {0, -180}, {560, 219}, Color::white());
    // The pop-up is built showing game 0. Banner and icon have to be changed together, or the
    // window would advertise one game with the picture of another.
    promo.TGXc->sprite = pics::GameBanner(0);
    promo.TGXc->raycastTarget = false;
    promo.TGIcon = Icon(p, "TGIcon", kBottomLeft, {100, 110}, {110, 110}, pics::GameIcon(0));
    Label(p, "Pitch", kBottomLeft, {330, 124}, {300, 60}, "Free to play. Tap to get it.", 20, kSoft,
          TextAnchor::MiddleLeft);
    promo.btnGame3 = Button(p, "btnGame3", kBottom, {60, 48}, {280, 66}, "GET IT", kGood, 30);
    promo.btnClose = Button(p, "btnClose", kTopRight, {-36, -36}, {52, 52}, "X", kButton, 26);
    // Entry i of both lists belongs to the same game, in the order of the store-page table. The
    // loop only appends, so it counts on a new view whose lists are still empty.
    for (int i = 0; i < pics::kSiblingGames; ++i) {
        promo.icons.push_back(pics::GameIcon(i));
        promo.xcs.push_back(pics::GameBanner(i));
    }
}

}  // namespace

// Needs a display that is already built: the container and the car node are handed on as they are,
// and the shop takes the car node by reference, so it must not be null.
void BuildGarageScreens(const GarageDisplay& display) {
    // Screens sit on always-active canvases, so each is created (and takes its Instance) even while
    // its root is hidden. The backdrop is the first widget of the lowest canvas: it draws under all.
    GameObject* canvas = Canvas("GarageCanvas", 0);
    // The backdrop hangs from the canvas itself and not from a screen root, so it stays visible
    // whichever screen is shown, unless an opaque one covers it.
    engine::Image* backdrop = Image(*canvas, "Backdrop", kTop, {0, -150}, {1280, 320}, Color::white());
    backdrop->sprite = pics::kBackdrop;
    backdrop->raycastTarget = false;
    auto* parallax = backdrop->gameObject().AddComponent<Parallax>();
    // The scrolling relies on this picture repeating sideways without a seam; another sprite used
    // here has to do the same.
    parallax->speed = 0.01f;

    // The second argument orders the canvases: pop-ups at 10 lie over the screens at 0, and
    // messages at 30 lie over both, so a message can be read above an open settings or promotion
    // window.
    GameObject* popups = Canvas("PopupCanvas", 10);
    GameObject* top = Canvas("MessageCanvas", 30);
    MessageWindow& messages = MessagePopup(*top);

    // The message window is made above, before this call, because the menu stores its address. On
    // this canvas the order is also the drawing order: the map screen must follow the garage
    // screen, which stays open beneath it, and the shop comes after both.
    BuildMenu(*canvas, *canvas->AddComponent<MenuView>(), messages);
    BuildCars(*canvas, *canvas->AddComponent<CarsView>(), display);
    BuildMap(*canvas, *canvas->AddComponent<MapView>(), display);
    BuildShopScreen(*canvas, *display.carPos);
    // These windows go on the pop-up canvas, so they can open over any screen of the lower canvas
    // without depending on the order in which those were built.
    BuildSettings(*popups, *popups->AddComponent<SetView>());
    BuildShare(*popups, *popups->AddComponent<ShareView>());
    BuildPopularize(*popups, *popups->AddComponent<PopularizeView>());
    BuildSignScreen(*popups);
}

}  // namespace content
