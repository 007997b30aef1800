/*
 * Builds the race's user interface in code: the driving HUD, the pause and results screens, the
 * keys' highlight and the message window, on five canvases stacked by sort number. Each builder
 * creates objects under a group and stores pointers to them in a component, either a view its
 * caller made or a small behaviour it adds itself. BuildRaceScreens fixes the order, which matters
 * twice: InputSystem has to exist before the controls are wired to it, and the pause and results
 * screens have to be filled before the navigator copies their buttons. Parts that should not show
 * at the start are switched off as they are built.
 */
#include "content/race/RaceScreens.h"

#include "content/garage/GaragePictures.h"
#include "content/race/PageDim.h"
#include "content/ui/Widgets.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UIGameStart.h"
#include "game/ui/CountdownGo.h"
#include "game/ui/FirstRaceHint.h"
#include "game/ui/GameInfoView.h"
#include "game/ui/GameView.h"
#include "game/ui/MessageWindow.h"
#include "game/ui/OverView.h"
#include "game/ui/PanelNavigator.h"
#include "game/ui/PauseView.h"
#include "game/vehicle/DesktopControls.h"
#include "game/vehicle/InputSystem.h"
#include "game/vehicle/SteeringWheel.h"

namespace content {

using namespace content::ui;
using engine::GameObject;
using engine::TextAnchor;

namespace {

// Anchors of the reference canvas.
constexpr Vector2 kBottomLeft{0, 0}, kBottomRight{1, 0}, kTopLeft{0, 1}, kTopRight{1, 1};
// Offsets given with an anchor are measured from that point with y upwards, so they are negative
// in x off a right edge and negative in y off a top edge.
constexpr Vector2 kTop{0.5f, 1}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 0};

// Keeps the pedals one size in the three layouts, so a caller chooses the side and the place. Two
// pedals side by side stand at x -280 and -110: 170 apart and 150 wide, which leaves a gap of 20.
engine::Button* Pedal(GameObject& group, const char* name, Vector2 anchor, Vector2 at, const char* label) {
    return Button(group, name, anchor, at, {150, 190}, label, kPedal, 30);
}

// GAS stands at the same spot in each of the three layouts, and the wheel covers the place of the
// arrows. That is why each layout is a group of its own, which can be switched whole. The view
// gets separate button pointers per layout (G, A and W), so a new layout needs its own fields
// there as well as a group in InputSystem.
void BuildControls(GameObject& canvas, GameView& view, InputSystem& input) {
    GameObject* root = Group(canvas, "GameView");
    view.UIRoot = root;

    // Tilt: the pedals only.
    GameObject* tilt = Group(*root, "TiltControls");
    // With no steering control on the screen, the left corner is free for the brake; the other two
    // layouts put it beside GAS on the right.
    view.btnBrakeG = Pedal(*tilt, "btnBrakeG", kBottomLeft, {110, 130}, "BRAKE");
    view.btnThrottleG = Pedal(*tilt, "btnThrottleG", kBottomRight, {-110, 130}, "GAS");

    // Arrows: steer on the left, pedals on the right.
    GameObject* arrows = Group(*root, "ArrowControls");
    view.btnSteerLeft = Button(*arrows, "btnSteerLeft", kBottomLeft, {100, 110}, {150, 150}, "<", kPedal, 60);
    view.btnSteerRight =
        Button(*arrows, "btnSteerRight", kBottomLeft, {270, 110}, {150, 150}, ">", kPedal, 60);
    view.btnBrakeA = Pedal(*arrows, "btnBrakeA1", kBottomRight, {-280, 130}, "BRAKE");
    view.btnThrottleA = Pedal(*arrows, "btnThrottleA", kBottomRight, {-110, 130}, "GAS");

    // Wheel: the steering wheel on the left, pedals on the right.
    GameObject* wheelGroup = Group(*root, "WheelControls");
    engine::Image* wheelImage = Image(*wheelGroup, "SteeringWheel", kBottomLeft, {170, 170}, {260, 260},
                                      Color(0.85f, 0.85f, 0.9f, 0.75f));
    wheelImage->sprite = "UI/steering_wheel";
    // The component sits on the picture's own object and also gets the picture as UI_Element, so
    // both pointers have to be set when the wheel's image is replaced.
    auto* wheel = wheelImage->gameObject().AddComponent<SteeringWheel>();
    wheel->UI_Element = wheelImage;
    view.btnBrakeW = Pedal(*wheelGroup, "btnBrakeW", kBottomRight, {-280, 130}, "BRAKE");
    view.btnThrottleW = Pedal(*wheelGroup, "btnThrottleW", kBottomRight, {-110, 130}, "GAS");

    // InputSystem receives the wheel component and the three groups after they are built; the
    // buttons inside them go to the view instead.
    input.steeringWheel = wheel;
    input.gControll = tilt;
    input.aControll = arrows;
    input.wControll = wheelGroup;

    // Boost with its gauge, horn, camera and pause.
    view.btnFull = Button(*root, "btnFull", kBottomRight, {-110, 330}, {150, 110}, "BOOST", kAccent, 28);
    // The gauge is two images: a dark back of 150 by 18 and, as its child, a bar of 146 by 14,
    // which leaves a border of 2 units on each side. The bar is of the Filled type, so its level
    // is set by the fill amount and its size stays as it is.
    engine::Image* gaugeBack =
        Image(*root, "FullGauge", kBottomRight, {-110, 405}, {150, 18}, Color(0, 0, 0, 0.6f));
    view.imgFull = Image(gaugeBack->gameObject(), "imgFull", kCentre, {0, 0}, {146, 14}, kAccent);
    view.imgFull->type = engine::Image::Type::Filled;
    view.imgFull->fillMethod = engine::Image::FillMethod::Horizontal;
    view.btnHorn = Button(*root, "btnHorn", kBottomRight, {-280, 330}, {110, 110}, "HORN", kPedal, 22);
    view.btnCamera = Button(*root, "btnCamera", kTopRight, {-190, -60}, {100, 80}, "CAM", kButton, 24);
    view.btnPause = Button(*root, "btnPause", kTopRight, {-70, -60}, {100, 80}, "II", kButton, 34);
}

// The root stays active, and three parts inside it are switched off here until they are needed:
// the pass score, the high speed streak and the clock. The texts given to the labels are starting
// values; the view holds the pointers to change them.
void BuildFigures(GameObject& canvas, GameInfoView& info) {
    GameObject* root = Group(canvas, "GameInfo");
    info.UIRoot = root;
    // Top left under the score: the bottom of the screen belongs to the pedals and the car.
    info.imgSpeed = Image(*root, "imgSpeed", kTopLeft, {150, -175}, {260, 150}, Color(0, 0, 0, 0.68f));
    GameObject& dial = info.imgSpeed->gameObject();
    // A small gauge on the dial's left, the digits on its right, so the needle never crosses them:
    // the needle turns about its left end from 165 degrees (rest) to 10 (150 km/h), over ticks
    // every 30 km/h that sit just beyond its tip.
    constexpr Vector2 kHub{72, 42};
    // The tick band starts 5 units beyond the needle's tip and ends 71 from the hub (61 + 10). At
    // the rest angle of 165 degrees the outer end lies about 68.6 units left of the hub, which
    // itself is 72 from the dial's edge, so a longer needle or tick soon leaves the dial.
    constexpr float kNeedle = 56, kTickFrom = 61, kTick = 10;
    // The angles come from GameInfoView::NeedleAngle and not from numbers here, so a change of
    // that scale moves the ticks too. The loop includes 5, which gives six ticks: 0, 30, 60, 90,
    // 120 and 150 km/h.
    for (int i = 0; i <= 5; ++i) {
        engine::Image* tick =
            Image(dial, "Tick", kBottomLeft, kHub, {kTick, 3}, Color(0.8f, 0.8f, 0.85f, 0.9f));
        tick->raycastTarget = false;
        // A pivot is a fraction of the object's own size and may lie outside it. Here x is -61 /
        // 10 = -6.1, a point 61 units to the left of the tick's left edge. That point is what sits
        // on the hub, so turning the tick swings it round the hub at a fixed distance.
        tick->gameObject().GetComponent<engine::RectTransform>()->pivot = {-kTickFrom / kTick, 0.5f};
        tick->transform().localRotation =
            engine::Quaternion::Euler(0, 0, GameInfoView::NeedleAngle(30.0f * static_cast<float>(i)));
    }
    info.imgIndic = Image(dial, "imgIndic", kBottomLeft, kHub, {kNeedle, 5}, kDanger);
    info.imgIndic->gameObject().GetComponent<engine::RectTransform>()->pivot = {0, 0.5f};
    // Created after the needle so that it is drawn over the needle's root, and kept out of pointer
    // hits like the ticks.
    Image(dial, "Hub", kBottomLeft, kHub, {12, 12}, kDanger)->raycastTarget = false;
    info.txtCurrentSpeed = Label(dial, "txtCurrentSpeed", kCentre, {52, 14}, {150, 64}, "00", 56);
    info.txtCurrentSpeed->bold = true;
    Label(dial, "Unit", kCentre, {52, -32}, {150, 30}, "KM/H", 20, Color(0.8f, 0.8f, 0.85f, 1));
    // The gear in a box of its own beside the dial, labelled, clear of the needle's sweep.
    engine::Image* gearBack =
        Image(*root, "GearBack", kTopLeft, {335, -175}, {90, 150}, Color(0, 0, 0, 0.68f));
    Label(gearBack->gameObject(), "GearLabel", kTop, {0, -24}, {90, 30}, "GEAR", 20,
          Color(0.8f, 0.8f, 0.85f, 1));
    info.txtCurrentGear =
        Label(gearBack->gameObject(), "txtCurrentGear", kCentre, {0, -12}, {90, 80}, "1", 64, kAccent);
    info.txtCurrentGear->bold = true;

    engine::Image* scoreBack =
        Image(*root, "ScoreBack", kTopLeft, {150, -50}, {260, 70}, Color(0, 0, 0, 0.68f));
    Label(scoreBack->gameObject(), "ScoreLabel", {0, 0.5f}, {50, 0}, {90, 40}, "SCORE", 20);
    // Pinned to the right edge and aligned right, so a growing score extends to the left towards
    // its label. Its box ends 5 units inside the panel (-70 + 65).
    info.txtScore = Label(scoreBack->gameObject(), "txtScore", {1, 0.5f}, {-70, 0}, {130, 60}, "0", 40,
                          Color::white(), TextAnchor::MiddleRight);
    // The pop-up right beside the score it adds to, over the gear's column and short of the
    // rear-view mirror, which starts 448 units in.
    info.txtPassScore = Label(*root, "txtPassScore", kTopLeft, {340, -50}, {100, 60}, "+5", 44, kAccent);
    info.txtPassScore->bold = true;
    // Hidden from the start, so the sample "+5" does not show before there is something to report.
    info.txtPassScore->gameObject().SetActive(false);

    // The streak under the dial, in the left column: at the top centre it hid the traffic on the
    // horizon.
    info.imgHighSpeed =
        Image(*root, "imgHighSpeed", kTopLeft, {200, -290}, {360, 50}, Color(0.9f, 0.2f, 0.1f, 0.8f));
    Label(info.imgHighSpeed->gameObject(), "HighSpeedLabel", {0, 0.5f}, {100, 0}, {190, 40}, "HIGH SPEED",
          22);
    // The figure is aligned right and the unit after it left, so the two stay together whatever
    // the number of digits: the figure's box ends 47 units from the bar's right edge and the
    // unit's box begins at 38.
    info.txtHighSpeed = Label(info.imgHighSpeed->gameObject(), "txtHighSpeed", {1, 0.5f}, {-92, 0}, {90, 44},
                              "0", 30, Color::white(), TextAnchor::MiddleRight);
    Label(info.imgHighSpeed->gameObject(), "HighSpeedUnit", {1, 0.5f}, {-20, 0}, {36, 44}, "s", 24,
          Color::white(), TextAnchor::MiddleLeft);
    // The labels are children of the bar, so this one switch hides the whole streak.
    info.imgHighSpeed->gameObject().SetActive(false);

    // The clock of the time mode, labelled, under the rear-view mirror's place at the top centre.
    info.imgTime = Image(*root, "imgTime", kTop, {0, -180}, {240, 70}, Color(0, 0, 0, 0));
    // imgTime is fully transparent and serves as the holder that is shown or hidden; the visible
    // panel is this white child of the same size. It has to be made before the two labels, which
    // would otherwise be drawn under it.
    info.imgTimeBg =
        Image(info.imgTime->gameObject(), "imgTimeBg", kCentre, {0, 0}, {240, 70}, Color::white());
    Label(info.imgTime->gameObject(), "TimeLabel", {0, 0.5f}, {45, 0}, {80, 40}, "TIME", 22,
          Color(0.25f, 0.25f, 0.3f, 1));
    info.txtTime = Label(info.imgTime->gameObject(), "txtTime", kCentre, {25, 0}, {150, 64}, "60", 50,
                         Color(0.1f, 0.1f, 0.12f, 1));
    info.txtTime->bold = true;
    info.imgTime->gameObject().SetActive(false);
    info.txtDis = Label(*root, "txtDis", kTopLeft, {150, -270}, {260, 36}, "", 22);
}

// Big text with a dark outline (copies of itself nudged round it, drawn first), so it reads on a
// bright sky and a night sky alike. Returns the group that shows or hides it whole.
GameObject* OutlinedText(GameObject& parent, const char* name, const char* text, int size, Color colour) {
    GameObject* group = Group(parent, name);
    constexpr float kOutline = 5;
    const Color dark(0.05f, 0.05f, 0.08f, 0.9f);
    // Nine offsets less the centre give eight copies, each 5 units away along x, y or both. Every
    // copy carries the text itself, so changing the words later means changing all nine labels;
    // the callers here use fixed words.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy)
                Label(*group, "Outline", kCentre,
                      {kOutline * static_cast<float>(dx), 60 + kOutline * static_cast<float>(dy)}, {520, 220},
                      text, size, dark)
                    ->bold = true;
    // The lift of 60 and the box of 520 by 220 repeat those of the copies. If one of them changes
    // alone, the outline no longer sits evenly round the face.
    Label(*group, "Face", kCentre, {0, 60}, {520, 220}, text, size, colour)->bold = true;
    return group;
}

// The three digits are built on one spot, on top of each other, and handed to UIGameStart as whole
// groups, so a digit is switched together with its outline.
void BuildCountdown(GameObject& canvas) {
    GameObject* countdown = Group(canvas, "Countdown");
    auto* start = countdown->AddComponent<UIGameStart>();
    const char* digits[3] = {"3", "2", "1"};
    GameObject* steps[3];
    for (int i = 0; i < 3; ++i) steps[i] = OutlinedText(*countdown, digits[i], digits[i], 160, kAccent);
    // The fields follow the order of the count and not the value of the digit: g1 holds "3", g2
    // holds "2" and g3 holds "1".
    start->g1 = steps[0];
    start->g2 = steps[1];
    start->g3 = steps[2];
    // "GO!" outlives the countdown's own object, which hides itself when the run starts.
    GameObject* goHolder = Group(canvas, "CountdownGo");
    // The component sits on the holder and the text is a child of it, so hiding the text leaves
    // the component's own object active.
    goHolder->AddComponent<CountdownGo>()->go = OutlinedText(*goHolder, "Go", "GO!", 150, kGood);
}

// The first race's hint, at the bottom between the steering and the pedals, clear of the car and
// of the countdown, on a dark band.
void BuildFirstRaceHint(GameObject& canvas) {
    GameObject* holder = Group(canvas, "FirstRaceHint");
    auto* behaviour = holder->AddComponent<FirstRaceHint>();
    engine::Image* band = Image(*holder, "Hint", kBottom, {0, 70}, {560, 92}, Color(0, 0, 0, 0.65f));
    band->raycastTarget = false;
    // The behaviour lives on the holder, which stays active, and is given the band to switch. The
    // band takes both lines of text with it.
    behaviour->hint = &band->gameObject();
    // Left empty on purpose of the split: this line is handed to the behaviour to fill in, while
    // the near miss line below it is fixed.
    behaviour->txtControls = Label(band->gameObject(), "txtControls", kCentre, {0, 18}, {550, 36}, "", 21);
    Label(band->gameObject(), "NearMiss", kCentre, {0, -18}, {550, 34},
          "Pass cars at 80 km/h or more: +5 a near miss", 20, kAccent);
    band->gameObject().SetActive(false);
}

// The pause page and the settings page lie at the same place with the same size, and the settings
// are created later, so they cover the pause page when both are active. The pause page itself is
// not switched off, so activating the root is enough to show it; the settings need a switch of
// their own.
void BuildPause(GameObject& canvas, PauseView& pause) {
    GameObject* root = Group(canvas, "Pause");
    pause.UIRoot = root;
    Page(*root, "Dim", Color(0, 0, 0, 0.55f))->raycastTarget = false;

    pause.imgPause = Image(*root, "imgPause", kCentre, {0, 0}, {620, 560}, kPanel);
    GameObject& page = pause.imgPause->gameObject();
    Label(page, "Title", kTop, {0, -50}, {500, 60}, "PAUSED", 48)->bold = true;
    const char* names[4] = {"SCORE", "DISTANCE", "NEAR MISS", "HIGH SPEED"};
    // Pointers to the view's fields let one loop create the captions and fill the fields. The
    // three arrays are read by the same index, so an entry added or moved in one has to be added
    // or moved in the others.
    engine::Text** values[4] = {&pause.txtScore, &pause.txtDistance, &pause.txtMiss, &pause.txtHightSpeed};
    const char* valueNames[4] = {"txtScore", "txtDistance", "txtMiss", "txtHightSpeed"};
    for (int i = 0; i < 4; ++i) {
        // Rows go down by 44 from the page's top: -120, -164, -208 and -252. RESUME is placed from
        // the bottom, and on this page of 560 its upper edge lies at -295, so a fifth row, from
        // -276 to -316, would run into it.
        float y = -120.0f - 44.0f * static_cast<float>(i);
        Label(page, names[i], kTop, {-120, y}, {240, 40}, names[i], 24, Color(0.75f, 0.78f, 0.85f, 1),
              TextAnchor::MiddleLeft);
        *values[i] = Label(page, valueNames[i], kTop, {130, y}, {240, 40}, "0", 28, Color::white(),
                           TextAnchor::MiddleRight);
    }
    pause.btnResume = Button(page, "btnResume", kBottom, {0, 230}, {420, 70}, "RESUME", kGood);
    pause.btnRestart = Button(page, "btnRestart", kBottom, {-110, 145}, {200, 64}, "RESTART", kButton, 24);
    pause.btnQuit = Button(page, "btnQuit", kBottom, {110, 145}, {200, 64}, "GARAGE", kButton, 24);
    pause.btnShowSet = Button(page, "btnShowSet", kBottom, {-170, 60}, {100, 64}, "SET", kButton, 22);
    pause.btnRank = Button(page, "btnRank", kBottom, {-55, 60}, {100, 64}, "RANK", kButton, 22);
    pause.btnLevel = Button(page, "btnLevel", kBottom, {55, 60}, {100, 64}, "GOALS", kButton, 22);
    pause.btnGame1 = PictureButton(page, "btnGame1", kBottom, {170, 60}, {64, 64}, pictures::GameIcon(0));
    pause.btnGame2 = PictureButton(page, "btnGame2", kTopRight, {-50, -50}, {60, 60}, pictures::GameIcon(1));

    pause.imgSet = Image(*root, "imgSet", kCentre, {0, 0}, {620, 560}, kPanel);
    GameObject& set = pause.imgSet->gameObject();
    Label(set, "Title", kTop, {0, -50}, {500, 60}, "SETTINGS", 44)->bold = true;
    Label(set, "SoundLabel", kTop, {-150, -130}, {200, 40}, "SOUND", 26, Color::white(),
          TextAnchor::MiddleLeft);
    // The button's own label stays empty because its caption is the separate txtSound below, which
    // the view can change. The mirrors button is made in the same way.
    pause.btnSound = Button(set, "btnSound", kTop, {130, -130}, {160, 56}, "", kButton);
    pause.txtSound = Label(pause.btnSound->gameObject(), "txtSound", kCentre, {0, 0}, {160, 56}, "On", 26);
    pause.imgSound = Image(pause.btnSound->gameObject(), "imgSound", {1, 0.5f}, {-20, 0}, {24, 24}, kGood);
    // The lamp lies on top of the button, so it is kept out of pointer hits and a press there is
    // left to the button.
    pause.imgSound->raycastTarget = false;
    Label(set, "MirrorsLabel", kTop, {-150, -200}, {200, 40}, "MIRRORS", 26, Color::white(),
          TextAnchor::MiddleLeft);
    pause.btnMirrors = Button(set, "btnMirrors", kTop, {130, -200}, {160, 56}, "", kButton);
    pause.txtMirrors =
        Label(pause.btnMirrors->gameObject(), "txtMirrors", kCentre, {0, 0}, {160, 56}, "Off", 26);
    pause.imgMirrors =
        Image(pause.btnMirrors->gameObject(), "imgMirrors", {1, 0.5f}, {-20, 0}, {24, 24}, kGood);
    pause.imgMirrors->raycastTarget = false;
    Label(set, "ControlLabel", kTop, {-150, -270}, {200, 40}, "CONTROLS", 26, Color::white(),
          TextAnchor::MiddleLeft);
    // The order of the captions is the order of the choices: Tilt first, Buttons second, Wheel
    // third, as the layouts are built in BuildControls. A caption inserted in the middle shifts
    // those after it; the same goes for the camera list.
    pause.dropControl =
        Dropdown(set, "dropControl", kTop, {130, -270}, {240, 56}, {"Tilt", "Buttons", "Wheel"});
    Label(set, "CameraLabel", kTop, {-150, -340}, {200, 40}, "CAMERA", 26, Color::white(),
          TextAnchor::MiddleLeft);
    pause.dropCamera =
        Dropdown(set, "dropCamera", kTop, {130, -340}, {240, 56}, {"Chase", "Far", "High", "Driver"});
    pause.btnCloseSet = Button(set, "btnCloseSet", kBottom, {0, 60}, {300, 64}, "BACK", kGood);
    pause.on = "UI/on";
    pause.off = "UI/off";
    pause.imgSet->gameObject().SetActive(false);
    root->SetActive(false);
}

// Three pages share one root and one shade. The root and each page are switched off separately, so
// showing a page takes two steps, the root and the page itself, unlike the pause screen, where the
// root is enough.
void BuildResults(GameObject& canvas, OverView& over) {
    GameObject* root = Group(canvas, "Over");
    over.UIRoot = root;
    engine::Image* shade = Page(*root, "Dim", Color(0, 0, 0, PageDim::kShade));
    shade->raycastTarget = false;
    // PageDim works on the shade it is attached to and also needs the crash page, which does not
    // exist yet; that pointer is set below, once the page is built. The starting darkness is taken
    // from PageDim::kShade, so the two cannot drift apart.
    auto* dim = shade->gameObject().AddComponent<PageDim>();
    dim->dim = shade;

    // The crash page sits low, so the crash itself (the wreck, the sparks) shows above it in the two
    // seconds the scene runs on behind the page.
    over.imgCrashed = Image(*root, "imgCrashed", kBottom, {0, 150}, {640, 270}, kPanel);
    GameObject& crash = over.imgCrashed->gameObject();
    Label(crash, "Title", kTop, {0, -42}, {560, 64}, "CRASHED!", 52, kDanger)->bold = true;
    Label(crash, "Offer", kCentre, {0, 4}, {560, 44}, "Watch a video to drive on?", 26);
    over.btnFree = Button(crash, "btnFree", kBottom, {-130, 50}, {220, 70}, "CONTINUE", kGood);
    over.btnCancel = Button(crash, "btnCancel", kBottom, {130, 50}, {220, 70}, "NO THANKS", kButton, 24);
    crash.SetActive(false);
    dim->crashPage = &crash;

    over.imgCarUp = Image(*root, "imgCarUp", kCentre, {0, 0}, {700, 440}, kPanel);
    GameObject& offer = over.imgCarUp->gameObject();
    Label(offer, "Title", kTop, {0, -55}, {600, 60}, "MAKE YOUR CAR FASTER", 40)->bold = true;
    over.btnGarageGift =
        Button(offer, "btnGarageGift", kCentre, {-220, 10}, {200, 150}, "GIFT PACK", kAccent, 24);
    over.btnGarageNextCar =
        Button(offer, "btnGarageNextCar", kCentre, {0, 10}, {200, 150}, "NEXT CAR", kButton, 24);
    over.btnGarageUpCar =
        Button(offer, "btnGarageUpCar", kCentre, {220, 10}, {200, 150}, "UPGRADE", kGood, 24);
    over.btnClose = Button(offer, "btnClose", kBottom, {0, 60}, {240, 64}, "RESULTS", kButton, 24);
    offer.SetActive(false);

    over.imgOver = Image(*root, "imgOver", kCentre, {0, 0}, {720, 600}, kPanel);
    GameObject& results = over.imgOver->gameObject();
    Label(results, "Title", kTop, {0, -50}, {600, 64}, "RESULTS", 50)->bold = true;
    over.imgBroken = Icon(results, "imgBroken", kTopRight, {-80, -60}, {90, 90}, pictures::kCrashed);
    const char* names[6] = {"SCORE", "COINS", "BEST", "DISTANCE", "NEAR MISS", "HIGH SPEED"};
    const char* units[6] = {"", "", "", "km", "", "s"};
    engine::Text** values[6] = {&over.txtScore,    &over.txtCoins, &over.txtHightScore,
                                &over.txtDistance, &over.txtMiss,  &over.txtHighSpeed};
    const char* valueNames[6] = {"txtScore",    "txtCoins", "txtHightScore",
                                 "txtDistance", "txtMiss",  "txtHighSpeed"};
    // The four arrays share one index, as on the pause page. The rows run from -125 to -345, and
    // the large buttons begin at -435 on this page of 600, so a seventh row at -389 still fits and
    // an eighth at -433 does not.
    for (int i = 0; i < 6; ++i) {
        float y = -125.0f - 44.0f * static_cast<float>(i);
        Label(results, names[i], kTop, {-140, y}, {280, 40}, names[i], 24, Color(0.75f, 0.78f, 0.85f, 1),
              TextAnchor::MiddleLeft);
        *values[i] = Label(results, valueNames[i], kTop, {120, y}, {240, 40}, "0", 30, Color::white(),
                           TextAnchor::MiddleRight);
        // Looks at the first character of the unit, so a label is made just for the rows that have
        // one: DISTANCE with "km" and HIGH SPEED with "s".
        if (*units[i])
            Label(results, "Unit", kTop, {275, y}, {50, 40}, units[i], 24, Color(0.75f, 0.78f, 0.85f, 1),
                  TextAnchor::MiddleLeft);
    }
    over.btnRestart = Button(results, "btnRestart", kBottom, {-120, 130}, {220, 70}, "RESTART", kGood);
    over.btnMenu = Button(results, "btnMenu", kBottom, {120, 130}, {220, 70}, "MENU", kButton);
    const char* small[4] = {"btnRank", "btnLevel", "btnRate", "btnShare"};
    const char* labels[4] = {"RANK", "GOALS", "RATE", "SHARE"};
    engine::Button** buttons[4] = {&over.btnRank, &over.btnLevel, &over.btnRate, &over.btnShare};
    // Six places, 110 apart and even about the centre: -275, -165, -55, 55, 165 and 275. The text
    // buttons take 0 to 3 and the two pictures 4 and 5; a seventh place would need a new start
    // value to stay centred.
    auto slot = [](int i) { return Vector2{-275.0f + 110.0f * static_cast<float>(i), 45}; };
    for (int i = 0; i < 4; ++i)
        *buttons[i] = Button(results, small[i], kBottom, slot(i), {100, 56}, labels[i], kButton, 20);
    over.btnGame1 = PictureButton(results, "btnGame1", kBottom, slot(4), {56, 56}, pictures::GameIcon(0));
    over.btnGame2 = PictureButton(results, "btnGame2", kBottom, slot(5), {56, 56}, pictures::GameIcon(1));
    results.SetActive(false);
    // Below the pages, so it shows whichever page is up.
    over.txtSaveStatus = Label(*root, "txtSaveStatus", kBottom, {0, 22}, {1240, 34}, "", 20, kAccent);
    over.txtSaveStatus->gameObject().SetActive(false);
    root->SetActive(false);
}

// The keys' highlight over the pause and results pages: a bright frame of four bars round the
// chosen control, on a canvas above both screens, and the pages topmost first.
void BuildNavigator(GameObject& canvas, PauseView& pause, OverView& over) {
    // Copies page and button pointers out of both views, so BuildPause and BuildResults must have
    // filled them first.
    auto* nav = canvas.AddComponent<PanelNavigator>();
    // The frame itself is transparent. Its bars are anchored to its edges, so moving and sizing
    // this one rectangle is enough to put the highlight round a control.
    engine::Image* frame = Image(canvas, "imgHighlight", kBottomLeft, {0, 0}, {100, 100}, Color(0, 0, 0, 0));
    frame->raycastTarget = false;
    const Color bright(1.0f, 0.86f, 0.25f, 1);
    constexpr float kBar = 5;
    struct Edge {
        const char* name;
        Vector2 min, max, size;
    };
    for (const Edge& e :
         {Edge{"Top", {0, 1}, {1, 1}, {0, kBar}}, Edge{"Bottom", {0, 0}, {1, 0}, {0, kBar}},
          Edge{"Left", {0, 0}, {0, 1}, {kBar, 0}}, Edge{"Right", {1, 0}, {1, 1}, {kBar, 0}}}) {
        engine::Image* bar = Image(frame->gameObject(), e.name, kCentre, {0, 0}, {0, 0}, bright);
        bar->raycastTarget = false;
        auto* rect = bar->gameObject().GetComponent<engine::RectTransform>();
        // An edge's two anchors stretch the bar along one side, and sizeDelta adds the thickness
        // across it. Taking the pivot from the lower anchor makes each bar grow inwards: on a
        // frame of 100 by 100, Top has its pivot at y 1 and covers y from 95 to 100 over the full
        // width.
        rect->SetAnchors(e.min, e.max);
        rect->pivot = {e.min.x, e.min.y};
        rect->anchoredPosition = {0, 0};
        rect->sizeDelta = e.size;
    }
    frame->gameObject().SetActive(false);
    nav->imgHighlight = frame;
    // The settings have to stand before the pause page: they open over it while it may still be
    // active, and the other order would put the covered page first.
    nav->pages = {
        {&over.imgCrashed->gameObject(), over.btnFree, over.btnCancel},
        {&over.imgCarUp->gameObject(), over.btnGarageNextCar, over.btnClose},
        {&over.imgOver->gameObject(), over.btnRestart, over.btnMenu},
        {&pause.imgSet->gameObject(), pause.btnCloseSet, pause.btnCloseSet},
        {&pause.imgPause->gameObject(), pause.btnResume, pause.btnResume},
    };
}

}  // namespace

// Each view is added to its canvas before its builder runs, because the builder writes into it.
// The sort numbers 0, 10, 20, 25 and 30 put pause over the HUD, results over pause, the highlight
// over both and messages on top; the gaps leave room for another canvas between them.
void BuildRaceScreens() {
    // Screens sit on their always-active canvases, so each is created (and takes its Instance)
    // even while its root is hidden.
    GameObject* hud = Canvas("HUD", 0);
    // Input gets an object of its own, apart from the HUD, and must exist by the time
    // BuildControls hands it the wheel and the three groups.
    auto* input = GameObject::Create("InputSystem")->AddComponent<InputSystem>();
    input->gameObject().AddComponent<DesktopControls>();
    auto* info = hud->AddComponent<GameInfoView>();
    BuildFigures(*hud, *info);
    auto* view = hud->AddComponent<GameView>();
    BuildControls(*hud, *view, *input);
    BuildCountdown(*hud);
    BuildFirstRaceHint(*hud);

    GameObject* pauseCanvas = Canvas("PauseCanvas", 10);
    auto* pause = pauseCanvas->AddComponent<PauseView>();
    BuildPause(*pauseCanvas, *pause);
    GameObject* overCanvas = Canvas("OverCanvas", 20);
    auto* over = overCanvas->AddComponent<OverView>();
    BuildResults(*overCanvas, *over);
    BuildNavigator(*Canvas("NavCanvas", 25), *pause, *over);
    // The race has no menu to initialise its message window, so the scene does (host bridges and
    // rewards speak through it).
    MessagePopup(*Canvas("MessageCanvas", 30)).Init();
}

}  // namespace content
